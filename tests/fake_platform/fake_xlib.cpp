// SDL's window-system side and the Xlib calls the program makes of the
// window SDL opened: one screen, window properties as the script gives
// them, and every request that changes something recorded.
#include "fake_platform.h"

#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

// XESetWireToEvent, last: the header defines min and max as macros.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace {

// State shared by the fake's calls. The program fills the handler slots through the setters below.
// The other parts of the fake fetch two of them through the Installed accessors, while the X error
// handler is called by RaiseProtocolError. A null slot means nothing is installed. Handlers, atoms
// and serials are process-wide and last until the program changes them.
fake::IoErrorHandler ioErrorHandler = nullptr;
XErrorHandler errorHandler = nullptr;
fake::EventFilter eventFilter = nullptr;
// Names are only ever appended, so a number once handed out stays valid, and 0, X's None, is never
// handed out.
std::vector<std::string> atoms; // atom N is atoms[N - 1]
// Only RaiseProtocolError advances this; the other calls here leave the serial alone.
unsigned long requestsMade = 0;  // the serial of the last request
Screen screen;
// Storage whose address stands for the display; never read through.
long displayStorage[64];
// The program's connection as the server set it up: ids of its resources
// are fake::ownResourceBase within this mask.
xcb_setup_t setup = [] {
    xcb_setup_t made = {};
    made.resource_id_base = fake::ownResourceBase;
    made.resource_id_mask = 0x1fffff;
    return made;
}();
long connectionStorage[16]; // stands for the XCB connection; never read through
// What the server sent last, and the conversion Xlib makes events with.
XEvent fromServer;
// The program's own converter, null until it hooks PropertyNotify.
fake::WireToEvent propertyNotifyToEvent = nullptr;

// Stands for Xlib's built-in converter, which a hook calls to get the event decoded. It ignores
// the wire data and copies fromServer, so that must be filled in before a hook runs.
Bool XlibsWireToEvent(Display* /*display*/, XEvent* event, xEvent* /*wire*/)
{
    *event = fromServer;
    return True;
}

std::string WindowName(Window window)
{
    char text[32];
    snprintf(text, sizeof text, "0x%lx", window);
    return text;
}

} // namespace

// Interns by linear search: the first name asked for becomes atom 1, a second one 2, and asking
// for the first again gives 1. May grow the vector, which invalidates references into it.
unsigned long fake::AtomNamed(const std::string& name)
{
    const auto found = std::find(atoms.begin(), atoms.end(), name);
    if (found != atoms.end()) {
        return static_cast<unsigned long>(found - atoms.begin()) + 1;
    }
    atoms.push_back(name);
    return atoms.size();
}

fake::IoErrorHandler fake::InstalledIoErrorHandler()
{
    return ioErrorHandler;
}

// Calls the program's handler synchronously, on the caller's stack, and returns true; without a
// handler it returns false and uses up no serial.
bool fake::RaiseProtocolError(unsigned long resource, int code, int request)
{
    if (!errorHandler) {
        return false;
    }
    XErrorEvent error = {};
    error.type = 0;
    error.display = FakeDisplay();
    error.resourceid = resource;
    // Incremented before use, so the error carries exactly what NextSerial answered just before:
    // with 4 requests made, NextSerial gives 5, the error has serial 5, and NextSerial then gives
    // 6. A program that notes XNextRequest first can tell that the error came after it.
    error.serial = ++requestsMade; // a request made now, and refused
    error.error_code = static_cast<unsigned char>(code);
    error.request_code = static_cast<unsigned char>(request);
    errorHandler(FakeDisplay(), &error);
    return true;
}

unsigned long fake::NextSerial()
{
    return requestsMade + 1;
}

_XDisplay* fake::FakeDisplay()
{
    return reinterpret_cast<_XDisplay*>(displayStorage);
}

fake::EventFilter fake::InstalledEventFilter()
{
    return eventFilter;
}

// Plays the arrival of a PropertyNotify. The event is laid out in fromServer, then the program's
// converter is run as Xlib would run it, and gets the event by chaining to XlibsWireToEvent.
// Without a hook only fromServer changes.
void fake::PropertyChangeFromServer(unsigned long window, const std::string& property)
{
    XPropertyEvent& x = fromServer.xproperty;
    // Clears what an earlier event left; serial and time stay 0.
    x = XPropertyEvent();
    x.type = PropertyNotify;
    x.display = FakeDisplay();
    x.window = window;
    x.atom = AtomNamed(property);
    x.state = PropertyNewValue;
    if (propertyNotifyToEvent) {
        XEvent made;
        // The wire pointer is null, so a hook may pass it on but not read it. The converted event
        // is dropped: what counts is what the hook does on the way, as nothing is queued.
        propertyNotifyToEvent(FakeDisplay(), &made, nullptr);
    }
}

extern "C" {

fake::WireToEvent XESetWireToEvent(Display* /*display*/, int type, fake::WireToEvent proc)
{
    fake::Record("XESetWireToEvent(" + std::to_string(type) + ")");
    // Hooks for other event types are recorded but not kept.
    if (type == PropertyNotify) {
        propertyNotifyToEvent = proc;
    }
    // The built-in converter is returned even if a hook was there already, so a hook that chains
    // to this never ends up calling itself.
    return XlibsWireToEvent;
}

void SDL_SetEventFilter(SDL_EventFilter filter)
{
    fake::Record(filter ? "SDL_SetEventFilter(filter)" : "SDL_SetEventFilter(NULL)");
    eventFilter = filter;
}

SDL_EventFilter SDL_GetEventFilter(void)
{
    return eventFilter;
}

Uint8 SDL_EventState(Uint8 type, int state)
{
    char text[64];
    snprintf(text, sizeof text, "SDL_EventState(%d, %d)", type, state);
    fake::Record(text);
    // The same answer whatever was set before; the requested state is only recorded.
    return SDL_IGNORE;
}

XIOErrorHandler XSetIOErrorHandler(XIOErrorHandler handler)
{
    fake::Record(handler ? "XSetIOErrorHandler(handler)" : "XSetIOErrorHandler(NULL)");
    const XIOErrorHandler previous = ioErrorHandler;
    ioErrorHandler = handler;
    // Null on the first call, so code that restores the previous handler puts the slot back to
    // empty.
    return previous;
}

xcb_connection_t* XGetXCBConnection(Display* /*display*/)
{
    return reinterpret_cast<xcb_connection_t*>(connectionStorage);
}

const xcb_setup_t* xcb_get_setup(xcb_connection_t* /*connection*/)
{
    return &setup;
}

unsigned long XNextRequest(Display* /*display*/)
{
    return fake::NextSerial();
}

XErrorHandler XSetErrorHandler(XErrorHandler handler)
{
    fake::Record(handler ? "XSetErrorHandler(handler)" : "XSetErrorHandler(NULL)");
    const XErrorHandler previous = errorHandler;
    errorHandler = handler;
    return previous;
}

int XGetErrorText(Display* /*display*/, int code, char* text, int length)
{
    snprintf(text, length, "%s", code == BadWindow ? "BadWindow (invalid Window parameter)"
                                                   : "another error");
    return 0;
}

int XGetErrorDatabaseText(Display* /*display*/, const char* name, const char* message,
                          const char* fallback, char* text, int length)
{
    // Xlib's database is keyed by the request's major opcode in decimal; 14 is GetGeometry.
    // Anything else gets the caller's fallback, as for an entry the database lacks.
    const bool getGeometry = strcmp(name, "XRequest") == 0 && strcmp(message, "14") == 0;
    snprintf(text, length, "%s", getGeometry ? "X_GetGeometry" : fallback);
    return 0;
}

Atom XInternAtom(Display* /*display*/, const char* name, Bool /*onlyIfExists*/)
{
    // The only-if-exists flag is ignored, so an unknown name is interned too and None is never
    // returned.
    return fake::AtomNamed(name);
}

// Answers from the script by property name alone: every window has the same properties. The
// requested type is echoed back, never looked up, so predefined type atoms work here.
int XGetWindowProperty(Display* /*display*/, Window /*window*/, Atom property, long /*offset*/,
                       long length, Bool /*remove*/, Atom type, Atom* actualType,
                       int* format, unsigned long* count, unsigned long* after,
                       unsigned char** data)
{
    const fake::Script& script = fake::CurrentScript();
    *actualType = 0;
    *format = 0;
    *count = 0;
    *after = 0;
    *data = nullptr;
    // Throws std::out_of_range for an atom AtomNamed never gave out, 0 included, since 0 - 1 wraps
    // round.
    const std::string& name = atoms.at(property - 1);
    std::vector<long> values;
    // Scripted properties come first, so a script can override the window manager's answers below.
    const auto found = script.properties.find(name);
    if (found != script.properties.end()) {
        values = found->second;
    } else if (script.ewmhWindowManager && name == "_NET_SUPPORTING_WM_CHECK") {
        // The root and the check window both give this answer, as a program verifying an EWMH
        // window manager expects.
        values = {static_cast<long>(fake::wmCheckWindow)};
    } else if (script.ewmhWindowManager && name == "_NET_SUPPORTED") {
        // AtomNamed may move the strings in atoms, so name, a reference into them, must not be
        // read after this.
        values = {static_cast<long>(fake::AtomNamed("_NET_WM_STATE_FULLSCREEN"))};
    } else {
        // A missing property is still a success: type None, format 0 and no data.
        return Success;
    }
    // The length counts 32-bit units, one per value here: three values asked for with length 2
    // give a count of 2.
    const size_t n = std::min(values.size(), static_cast<size_t>(length));
    // Format 32 data is an array of long on the client side, even where long has 64 bits. The
    // extra element keeps the pointer non-null for an empty property and leaves a zero at the end.
    long* copy = static_cast<long*>(calloc(n + 1, sizeof(long)));
    std::copy(values.begin(), values.begin() + static_cast<long>(n), copy);
    *actualType = type;
    *format = 32;
    *count = n;
    *data = reinterpret_cast<unsigned char*>(copy);
    return Success;
}

Status XQueryTree(Display* /*display*/, Window window, Window* root, Window* parent,
                  Window** children, unsigned* count)
{
    *root = 0x1;
    *parent = 0;
    *children = nullptr;
    *count = 0;
    // Only the root has children, and only under an EWMH window manager; any other query succeeds
    // with a null list.
    if (window == 0x1 && fake::CurrentScript().ewmhWindowManager) {
        *children = static_cast<Window*>(calloc(2, sizeof(Window)));
        (*children)[0] = fake::sdlWindow;
        (*children)[1] = fake::wmCheckWindow;
        *count = 2;
    }
    return 1;
}

int XFree(void* data)
{
    // Pairs with the calloc in the calls here that hand out memory.
    free(data);
    return 1;
}

int XSync(Display* /*display*/, Bool /*discard*/)
{
    return 1;
}

int XFlush(Display* /*display*/)
{
    fake::Record("XFlush");
    return 1;
}

Bool XkbSetDetectableAutoRepeat(Display* /*display*/, Bool detectable, Bool* supported)
{
    fake::Record("XkbSetDetectableAutoRepeat");
    if (supported) {
        *supported = detectable;
    }
    return detectable;
}

int XDefaultScreen(Display* /*display*/)
{
    return 0;
}

Window XDefaultRootWindow(Display* /*display*/)
{
    return 0x1;
}

// Fills in the same fixed place and size for any window, but returns 0 for all except SDL's two.
// Move and resize requests are only recorded and never show up here.
Status XGetWindowAttributes(Display* /*display*/, Window window, XWindowAttributes* attributes)
{
    *attributes = XWindowAttributes();
    screen.width = fake::screenWidth;
    screen.height = fake::screenHeight;
    // Points at the one static screen, so it stays valid after the call.
    attributes->screen = &screen;
    attributes->x = 10;
    attributes->y = 20;
    attributes->width = 640;
    attributes->height = 480;
    attributes->root = 0x1;
    attributes->map_state = fake::CurrentScript().windowViewable ? IsViewable : IsUnmapped;
    return window == fake::sdlWindow || window == fake::managedWindow;
}

int XMoveResizeWindow(Display* /*display*/, Window window, int x, int y, unsigned width,
                      unsigned height)
{
    char text[96];
    snprintf(text, sizeof text, "XMoveResizeWindow(%s, %d, %d, %u, %u)",
             WindowName(window).c_str(), x, y, width, height);
    fake::Record(text);
    return 1;
}

int XMoveWindow(Display* /*display*/, Window window, int x, int y)
{
    fake::Record("XMoveWindow(" + WindowName(window) + ", " + std::to_string(x) + ", " +
                 std::to_string(y) + ")");
    return 1;
}

int XResizeWindow(Display* /*display*/, Window window, unsigned width, unsigned height)
{
    fake::Record("XResizeWindow(" + WindowName(window) + ", " + std::to_string(width) + ", " +
                 std::to_string(height) + ")");
    return 1;
}

XSizeHints* XAllocSizeHints()
{
    // Freed with XFree, as Xlib's are.
    return static_cast<XSizeHints*>(calloc(1, sizeof(XSizeHints)));
}

// Hints the libraries wrote: a position, which the program leaves as it is.
Status XGetWMNormalHints(Display* /*display*/, Window /*window*/, XSizeHints* hints,
                         long* supplied)
{
    *hints = XSizeHints{};
    // Only the position flag is set, so XSetWMNormalHints can tell whether the program carried it
    // over.
    hints->flags = PPosition;
    *supplied = PPosition;
    return 1;
}

// Recorded with the limits among the hints, and whether the position is kept.
void XSetWMNormalHints(Display* /*display*/, Window window, XSizeHints* hints)
{
    // Each limit is written only if its flag is set, as the fields mean nothing otherwise. A
    // minimum and maximum of 640x480 read ", min 640x480, max 640x480", followed by ", position
    // lost" if PPosition was dropped.
    std::string call = "XSetWMNormalHints(" + WindowName(window);
    if (hints->flags & PMinSize) {
        call += ", min " + std::to_string(hints->min_width) + "x" + std::to_string(hints->min_height);
    }
    if (hints->flags & PMaxSize) {
        call += ", max " + std::to_string(hints->max_width) + "x" + std::to_string(hints->max_height);
    }
    if (hints->flags & PAspect) {
        call += ", aspect " + std::to_string(hints->min_aspect.x) + ":" +
                std::to_string(hints->min_aspect.y) + " to " + std::to_string(hints->max_aspect.x) +
                ":" + std::to_string(hints->max_aspect.y);
    }
    fake::Record(call + ((hints->flags & PPosition) ? ")" : ", position lost)"));
}

int XRaiseWindow(Display* /*display*/, Window window)
{
    fake::Record("XRaiseWindow(" + WindowName(window) + ")");
    return 1;
}

// Takes the event as a client message. The type's name decides how the data is read, since the
// source indication sits in a different slot in each layout.
int XSendEvent(Display* /*display*/, Window window, Bool /*propagate*/, long mask,
               XEvent* event)
{
    const XClientMessageEvent& message = event->xclient;
    const std::string type = atoms.at(message.message_type - 1);
    char text[160];
    if (type == "_NET_WM_FULLSCREEN_MONITORS") {
        snprintf(text, sizeof text, "XSendEvent(%s, 0x%lx, %s to %s: %ld %ld %ld %ld, source %ld)",
                 WindowName(window).c_str(), static_cast<unsigned long>(mask), type.c_str(),
                 WindowName(message.window).c_str(), message.data.l[0], message.data.l[1],
                 message.data.l[2], message.data.l[3], message.data.l[4]);
    } else {
        // Read as _NET_WM_STATE: action, state atom, source. The second item must be an interned
        // atom or the lookup throws, so a message with another layout needs a branch of its own. A
        // second state in l[2] is not recorded.
        snprintf(text, sizeof text, "XSendEvent(%s, 0x%lx, %s to %s: %ld %s, source %ld)",
                 WindowName(window).c_str(), static_cast<unsigned long>(mask), type.c_str(),
                 WindowName(message.window).c_str(), message.data.l[0],
                 atoms.at(message.data.l[1] - 1).c_str(), message.data.l[3]);
    }
    fake::Record(text);
    return 1;
}

// Every window lies at (10, 20) on the screen.
Bool XTranslateCoordinates(Display* /*display*/, Window /*from*/, Window /*to*/, int x, int y,
                           int* toX, int* toY, Window* child)
{
    *toX = x + 10;
    *toY = y + 20;
    *child = 0;
    return True;
}

Bool XRRQueryExtension(Display* /*display*/, int* eventBase, int* errorBase)
{
    *eventBase = 89;
    *errorBase = 147;
    return True;
}

Status XRRQueryVersion(Display* /*display*/, int* major, int* minor)
{
    *major = 1;
    *minor = 6;
    // Version 1.6 is past 1.5, which brought in monitors, so a program that checks may go on to
    // XRRGetMonitors.
    return 1;
}

// Output N is named outputNames[N - 1].
XRRScreenResources* XRRGetScreenResourcesCurrent(Display* /*display*/, Window /*window*/)
{
    const std::vector<std::string>& names = fake::CurrentScript().outputNames;
    auto* resources = static_cast<XRRScreenResources*>(calloc(1, sizeof(XRRScreenResources)));
    resources->noutput = static_cast<int>(names.size());
    resources->outputs = static_cast<RROutput*>(calloc(names.size() + 1, sizeof(RROutput)));
    for (size_t i = 0; i < names.size(); ++i) {
        // Ids start at 1 because 0 is None.
        resources->outputs[i] = i + 1;
    }
    return resources;
}

void XRRFreeScreenResources(XRRScreenResources* resources)
{
    // The output list is a block of its own and has to go before the struct that points to it.
    free(resources->outputs);
    free(resources);
}

XRROutputInfo* XRRGetOutputInfo(Display* /*display*/, XRRScreenResources* /*resources*/,
                                RROutput output)
{
    // Undoes the id: output 1 is name 0. An id outside the script's list throws.
    const std::string& name = fake::CurrentScript().outputNames.at(output - 1);
    // Fields not set below stay zero, which for the connection means RR_Connected.
    auto* info = static_cast<XRROutputInfo*>(calloc(1, sizeof(XRROutputInfo)));
    info->name = strdup(name.c_str());
    info->nameLen = static_cast<int>(name.size());
    return info;
}

void XRRFreeOutputInfo(XRROutputInfo* info)
{
    free(info->name);
    free(info);
}

XRRMonitorInfo* XRRGetMonitors(Display* /*display*/, Window /*window*/, Bool /*active*/,
                               int* count)
{
    const std::vector<fake::Monitor>& monitors = fake::CurrentScript().monitors;
    *count = static_cast<int>(monitors.size());
    // One block holds all the monitors, with no output lists hanging off it, so a single free
    // releases it. The extra element keeps the result non-null when the script has no monitors.
    auto* infos = static_cast<XRRMonitorInfo*>(calloc(monitors.size() + 1, sizeof(XRRMonitorInfo)));
    for (size_t i = 0; i < monitors.size(); ++i) {
        infos[i].x = monitors[i].x;
        infos[i].y = monitors[i].y;
        infos[i].width = monitors[i].width;
        infos[i].height = monitors[i].height;
    }
    return infos;
}

void XRRFreeMonitors(XRRMonitorInfo* monitors)
{
    free(monitors);
}

} // extern "C"
