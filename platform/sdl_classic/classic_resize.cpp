#include "platform/sdl_classic/classic_resize.h"
#include "platform/linux/linux.h"
#include "platform/x11/x11_property.h"
#include "platform/x11/x11_window.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <vector>

namespace vantrel {

namespace {

// The most events the classic library's queue holds.
const int queueRoom = 128;

// The drawable was resized alone, to this size, the mode left at an older
// one: until the window is back at the mode's size, the library tells of
// no resize.
bool drawableAlone = false;
int aloneWidth = 0;
int aloneHeight = 0;
// The mode's size, which the surface no longer tells while it has the
// drawable's.
int modeWidth = 0;
int modeHeight = 0;
// Fullscreen was asked of the window manager, which may configure the
// window before it says so in _NET_WM_STATE.
bool enteringFullscreen = false;

// Between SDL's lock and unlock.
void ResizeDrawableTo(const SdlX11Window& x11, int width, int height)
{
    XResizeWindow(x11.display, x11.window, static_cast<unsigned>(width),
                  static_cast<unsigned>(height));
    XFlush(x11.display);
    aloneWidth = width;
    aloneHeight = height;
}

bool FullscreenByWindowManager(const SdlX11Window& x11)
{
    Display* display = x11.display;
    const std::vector<long> state = ReadWindowProperty(
        display, x11.wmWindow, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32);
    const long fullscreen =
        static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
    return std::find(state.begin(), state.end(), fullscreen) != state.end();
}

} // namespace

// Setting the mode again also asks the window manager for the window's size
// (a ConfigureRequest on the managed window). While the window manager has
// it fullscreen, openbox takes that size for the one to go back to (the
// window then stays as large as the screen after the second F1, in about
// one switch of eight), and sway through Xwayland at scale 1.5 may answer
// with the size from before its fullscreen. The drawable, a child of the
// managed window, is resized alone then; the mode is set again on the way
// back, which also brings the drawable back to the window's size.
bool ResizeDrawableWhileFullscreen(const SDL_Surface& surface, int width, int height)
{
    SdlX11Window x11;
    if (!GetSdlX11Window(x11) || !x11.wmWindow || !x11.window) {
        return false;
    }
    LockSdlX11(x11);
    const bool alone = drawableAlone || enteringFullscreen || FullscreenByWindowManager(x11);
    if (alone) {
        if (!drawableAlone) {
            modeWidth = surface.w;
            modeHeight = surface.h;
        }
        drawableAlone = true;
        ResizeDrawableTo(x11, width, height);
    }
    UnlockSdlX11(x11);
    return alone;
}

// Asked before each frame while the drawable is alone: the way back from
// fullscreen to the mode's size comes with no event, and setting the mode
// as the window manager lets go would ask it for the fullscreen size again.
bool FollowDrawableAlone(int& width, int& height)
{
    SdlX11Window x11;
    if (!drawableAlone || !GetSdlX11Window(x11) || !x11.wmWindow ||
        !ManagedWindowSizeNow(width, height)) {
        return false;
    }
    LockSdlX11(x11);
    const bool fullscreen = FullscreenByWindowManager(x11);
    enteringFullscreen = enteringFullscreen && !fullscreen;
    drawableAlone =
        fullscreen || enteringFullscreen || width != modeWidth || height != modeHeight;
    const bool changed = width != aloneWidth || height != aloneHeight;
    if (changed) {
        ResizeDrawableTo(x11, width, height);
    }
    UnlockSdlX11(x11);
    return changed;
}

void NoteFullscreenAsked()
{
    SdlX11Window x11;
    if (!GetSdlX11Window(x11) || !x11.wmWindow) {
        return;
    }
    LockSdlX11(x11);
    enteringFullscreen = !FullscreenByWindowManager(x11);
    UnlockSdlX11(x11);
}

// Setting the mode makes the classic library start the keyboard afresh: it
// queues a key-up for every key held, then copies the keys the server has
// down at that moment into its snapshot, without events. A key pressed just
// before, whose press is still on its way, would then look as if it were
// already down, and its press would be dropped, Escape's included. So the
// keyboard the program has been told of is put back afterwards and the
// made-up key-ups are taken out of the queue; the keys' own events, still
// to come, then tell the rest.
SDL_Surface* SetModeKeepingTheKeyboard(int width, int height, int depth, Uint32 flags)
{
    int keyCount = 0;
    Uint8* keys = SDL_GetKeyState(&keyCount);
    const std::vector<Uint8> told(keys, keys + (keys ? keyCount : 0));
    const SDLMod modifiers = SDL_GetModState();
    std::vector<SDL_Event> queued(queueRoom);
    const int queuedBefore =
        SDL_PeepEvents(queued.data(), queueRoom, SDL_PEEKEVENT, SDL_ALLEVENTS);

    SDL_Surface* surface = SDL_SetVideoMode(width, height, depth, flags);

    std::copy(told.begin(), told.end(), keys);
    SDL_SetModState(modifiers);
    if (queuedBefore < 0) {
        return surface;
    }
    // Taken out and put back in order: what was queued before, and what
    // setting the mode queued, less its key-ups.
    const int queuedNow = SDL_PeepEvents(queued.data(), queueRoom, SDL_GETEVENT, SDL_ALLEVENTS);
    queued.resize(std::max(queuedNow, 0));
    int position = 0;
    for (SDL_Event& event : queued) {
        if (position++ < queuedBefore || event.type != SDL_KEYUP) {
            SDL_PushEvent(&event);
        }
    }
    return surface;
}

} // namespace vantrel
