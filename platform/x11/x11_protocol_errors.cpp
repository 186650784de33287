// Which X protocol errors tell the program that something of its own is
// broken. SDL answers other clients' events (drag-and-drop messages,
// selection requests) with requests that name the windows and atoms those
// clients chose, and catches none of their errors: whatever they name, such
// an error says nothing about the program's own window, context or
// connection. The program's own requests are told from those by their
// serials: those SDL makes while it answers events are marked as it pumps,
// through the skeleton's SDL_PumpEvents in the library's place.
#include "platform/linux/linux.h"
#include "platform/x11/x11_window.h"

#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <dlfcn.h>

namespace vantrel {

namespace {

// Serials [from, to) of the requests SDL made on one connection while it
// answered events. An error comes back by the first round trip after its
// request at the latest, and every frame makes one: the last few spans are
// enough.
struct Span {
    unsigned long from = 0, to = 0;
};

// Each X connection open in the process (SDL's two, a look at the server),
// as XOpenDisplay opened it: SDL pumps while its window opens, before it
// tells which connection is its.
struct Connection {
    Display* display = nullptr;
    unsigned long answeringFrom = 0;
    std::array<Span, 64> spans;
    size_t lastSpan = 0;
};
std::array<Connection, 4> connections;
int answeringDepth = 0; // SDL's pumps nest (SDL_PollEvent pumps)
bool windowOpen = false;

Connection* ConnectionOf(const Display* display)
{
    auto* const found = std::find_if(connections.begin(), connections.end(),
                                    [&](const Connection& c) { return c.display == display; });
    return found != connections.end() ? found : nullptr;
}

bool MadeWhileAnsweringEvents(const XErrorEvent& error)
{
    const Connection* connection = error.display ? ConnectionOf(error.display) : nullptr;
    if (!connection) {
        // Not one XOpenDisplay gave: an error that comes back as SDL answers.
        return answeringDepth > 0;
    }
    if (answeringDepth > 0 && error.serial >= connection->answeringFrom) {
        return true;
    }
    return std::any_of(connection->spans.begin(), connection->spans.end(), [&](const Span& span) {
        return error.serial >= span.from && error.serial < span.to;
    });
}

void EndSpan(Connection& connection)
{
    const unsigned long to = XNextRequest(connection.display);
    if (to == connection.answeringFrom) {
        return; // no request made
    }
    Span& last = connection.spans.at(connection.lastSpan);
    if (last.to == connection.answeringFrom) {
        last.to = to; // nothing of the program's own in between
        return;
    }
    connection.lastSpan = (connection.lastSpan + 1) % connection.spans.size();
    connection.spans.at(connection.lastSpan) = {connection.answeringFrom, to};
}

void BeginAnswering()
{
    if (answeringDepth++ > 0) {
        return;
    }
    NameUnknownAtomsWhileAnswering(true);
    for (Connection& connection : connections) {
        if (connection.display) {
            connection.answeringFrom = XNextRequest(connection.display);
        }
    }
}

void EndAnswering()
{
    if (--answeringDepth > 0) {
        return;
    }
    NameUnknownAtomsWhileAnswering(false);
    for (Connection& connection : connections) {
        if (connection.display) {
            EndSpan(connection);
        }
    }
}

// The window is gone: the server names it in the error. No client can
// make it say that of a window that is there.
bool OwnWindowGone(const XErrorEvent& error)
{
    if (error.error_code != BadWindow && error.error_code != BadDrawable) {
        return false;
    }
    // Asked of SDL only once its window is open, which sets no error text.
    SdlX11Window x11;
    return windowOpen && GetSdlX11Window(x11) && error.resourceid != 0 &&
           (error.resourceid == x11.window || error.resourceid == x11.wmWindow);
}

// The program's own requests name other clients' windows too (the window
// manager's frame and check window), which may go at any time. The server
// gives each client ids of one base, within one mask: an id outside them
// is another client's (or the server's).
bool AboutAnotherClientsResource(Display* display, const XErrorEvent& error)
{
    switch (error.error_code) {
    case BadWindow:
    case BadDrawable:
    case BadPixmap:
    case BadColor:
    case BadCursor:
    case BadFont:
    case BadGC:
        break;
    default: // a value, an atom, or an extension's error (GLX's about the context)
        return false;
    }
    xcb_connection_t* connection = XGetXCBConnection(display);
    const xcb_setup_t* setup = connection ? xcb_get_setup(connection) : nullptr;
    return setup &&
           (error.resourceid & ~setup->resource_id_mask) != setup->resource_id_base;
}

// A connection opened takes a free place; one closed frees its own.
void NoteConnection(Display* display, bool open)
{
    Connection* connection = ConnectionOf(open ? nullptr : display);
    if (connection) {
        *connection = Connection();
        connection->display = open ? display : nullptr;
    }
}

} // namespace

void NoteWindowOpen()
{
    windowOpen = true;
}

bool XErrorIsFatal(Display* display, const XErrorEvent& error)
{
    if (MadeWhileAnsweringEvents(error)) {
        return OwnWindowGone(error);
    }
    return !AboutAnotherClientsResource(display, error);
}

void AnswerSdlEvents(void (*pump)())
{
    BeginAnswering();
    pump();
    EndAnswering();
}

} // namespace vantrel

// Both libraries pump through here, from SDL_PollEvent, SDL_WaitEvent and
// the compatibility library's SDL_SetVideoMode (which answers events while
// the window opens) alike. Weak, so that a stand-in for SDL (the tests'
// fake) keeps its own.
extern "C" __attribute__((weak)) void SDL_PumpEvents(void)
{
    using Pump = void (*)();
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): dlsym answers no other way
    static const auto librarys = reinterpret_cast<Pump>(dlsym(RTLD_NEXT, "SDL_PumpEvents"));
    if (librarys) {
        vantrel::AnswerSdlEvents(librarys);
    }
}

// Every X connection of the process is opened and closed here, so that the
// requests of each can be told apart before SDL names its own. Weak, as
// above.
extern "C" __attribute__((weak)) Display* XOpenDisplay(const char* name)
{
    using Open = Display* (*)(const char*);
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): dlsym answers no other way
    static const auto xlibs = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "XOpenDisplay"));
    Display* display = xlibs ? xlibs(name) : nullptr;
    if (display) {
        vantrel::NoteConnection(display, true);
    }
    return display;
}

extern "C" __attribute__((weak)) int XCloseDisplay(Display* display)
{
    using Close = int (*)(Display*);
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): dlsym answers no other way
    static const auto xlibs = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "XCloseDisplay"));
    vantrel::NoteConnection(display, false);
    return xlibs ? xlibs(display) : 0;
}
