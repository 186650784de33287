// A grab of the input on the classic library. Asked while the window is
// not viewable (minimised under a window manager that unmaps it), the
// library tries XGrabPointer every 100 ms until the window is viewable, in
// a loop nothing else ends: SDL turns SIGTERM and Ctrl+C into a quit event
// that the program never gets back to. The compatibility library grabs only
// a mapped window, and grabs again once it is mapped. So here a grab asked
// while the window is not viewable is kept, answered as granted, and asked
// of the library once the window is shown again.
//
// A program calls SDL_WM_GrabInput as ever: the skeleton's, defined here,
// takes the call and hands it on to the library's.
#include "platform/linux/linux.h"
#include "platform/x11/x11_window.h"

#include <dlfcn.h>

namespace vantrel {

namespace {

bool grabKept = false;

bool WindowViewable()
{
    SdlX11Window x11;
    if (!GetSdlX11Window(x11) || !x11.window) {
        return true; // nothing to look at: the library answers for itself
    }
    LockSdlX11(x11);
    XWindowAttributes attributes;
    const bool viewable = XGetWindowAttributes(x11.display, x11.window, &attributes) &&
                          attributes.map_state == IsViewable;
    UnlockSdlX11(x11);
    return viewable;
}

LibraryGrabInput LibrarysOwn()
{
    // A function from its address: dlsym answers no other way.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast)
    static const auto own = reinterpret_cast<LibraryGrabInput>(dlsym(RTLD_NEXT, "SDL_WM_GrabInput"));
    return own;
}

} // namespace

SDL_GrabMode AskForGrab(SDL_GrabMode mode, LibraryGrabInput library)
{
    if (mode == SDL_GRAB_QUERY && grabKept) {
        return SDL_GRAB_ON;
    }
    grabKept = mode == SDL_GRAB_ON && LinkedToClassicSdl() && !WindowViewable();
    if (grabKept) {
        return SDL_GRAB_ON;
    }
    return library ? library(mode) : SDL_GRAB_OFF;
}

void TakeKeptGrab(LibraryGrabInput library)
{
    if (grabKept && WindowViewable()) {
        grabKept = false;
        if (library) {
            library(SDL_GRAB_ON);
        }
    }
}

void TakeKeptGrab()
{
    TakeKeptGrab(LibrarysOwn());
}

} // namespace vantrel

// Weak, so that a stand-in for SDL (the tests' fake) keeps its own.
extern "C" __attribute__((weak)) SDL_GrabMode SDL_WM_GrabInput(SDL_GrabMode mode)
{
    return vantrel::AskForGrab(mode, vantrel::LibrarysOwn());
}
