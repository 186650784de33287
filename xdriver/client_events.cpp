#include <X11/Xlib.h>

#include "client_events.h"

#include <X11/Xatom.h>

#include <random>
#include <vector>

namespace {

// The drag-and-drop protocol's messages first, then the atoms its messages
// and the selections name, beside a few others any desktop has.
// WM_DELETE_WINDOW is left out: it asks the window to close.
const unsigned long dragMessages = 6;
const char* const knownAtoms[] = {
    "XdndEnter", "XdndPosition", "XdndStatus", "XdndLeave", "XdndDrop", "XdndFinished",
    "XdndAware", "XdndTypeList", "XdndSelection", "XdndActionCopy", "XdndActionMove",
    "XdndActionPrivate", "text/uri-list", "text/plain", "text/plain;charset=utf-8",
    "UTF8_STRING", "TARGETS", "MULTIPLE", "TIMESTAMP", "CLIPBOARD", "PRIMARY",
    "WM_PROTOCOLS", "WM_TAKE_FOCUS", "_NET_WM_PING", "_NET_WM_STATE", "_NET_WM_NAME",
    "WM_STATE", "WM_NAME", "STRING", "ATOM", "INTEGER", "WINDOW"};

struct Sender {
    Desktop& desktop;
    Window target;
    std::mt19937 random;
    std::vector<Atom> atoms;
    std::vector<Window> windows;

    // From 0 to bound - 1.
    unsigned long Pick(unsigned long bound)
    {
        return std::uniform_int_distribution<unsigned long>(0, bound - 1)(random);
    }

    // Atoms the server knows, atoms it does not, none, and garbage.
    long AnyAtom()
    {
        switch (Pick(8)) {
        case 0: return unknownAtom;
        case 1: return static_cast<long>(atoms.back() + 1 + Pick(1000)); // not made yet
        case 2: return 0;
        case 3: return static_cast<long>(random());
        default: return static_cast<long>(atoms[Pick(atoms.size())]);
        }
    }

    // The program's own window, windows that are there and gone, ids among
    // the program's that name nothing, and garbage.
    long AnyWindow()
    {
        if (Pick(6) == 0) {
            return static_cast<long>(random());
        }
        return static_cast<long>(windows[Pick(windows.size())]);
    }

    long AnyValue()
    {
        switch (Pick(4)) {
        case 0: return AnyAtom();
        case 1: return AnyWindow();
        case 2: return static_cast<long>(Pick(16)) << 24 | static_cast<long>(Pick(8));
        default: return static_cast<long>(random());
        }
    }

    void ClientMessageEvent(XEvent& event)
    {
        event.xclient.type = ClientMessage;
        event.xclient.window = target;
        const unsigned long kind = Pick(10);
        if (kind < 7) {
            event.xclient.message_type = atoms[Pick(dragMessages)];
        } else if (kind < 9) {
            event.xclient.message_type = XInternAtom(desktop.x, "WM_PROTOCOLS", False);
        } else {
            event.xclient.message_type = static_cast<Atom>(AnyAtom());
        }
        event.xclient.format = Pick(8) == 0 ? 8 << Pick(2) : 32;
        const bool protocols = kind == 7 || kind == 8;
        // WM_PROTOCOLS names its protocol first: a known one (never the close).
        event.xclient.data.l[0] =
            protocols ? static_cast<long>(atoms[Pick(atoms.size())]) : AnyWindow();
        for (int i = 1; i < 5; ++i) {
            event.xclient.data.l[i] = AnyValue();
        }
    }

    void PropertyEvent(XEvent& event)
    {
        event.xproperty.type = PropertyNotify;
        event.xproperty.window = Pick(4) == 0 ? static_cast<Window>(AnyWindow()) : target;
        event.xproperty.atom = static_cast<Atom>(AnyAtom());
        event.xproperty.time = static_cast<Time>(random());
        event.xproperty.state = static_cast<int>(Pick(2));
    }

    void SelectionEvent(XEvent& event)
    {
        const unsigned long kind = Pick(3);
        if (kind == 0) {
            event.xselectionrequest.type = SelectionRequest;
            event.xselectionrequest.owner = target;
            event.xselectionrequest.requestor = static_cast<Window>(AnyWindow());
            event.xselectionrequest.selection = static_cast<Atom>(AnyAtom());
            event.xselectionrequest.target = static_cast<Atom>(AnyAtom());
            event.xselectionrequest.property = static_cast<Atom>(AnyAtom());
            event.xselectionrequest.time = Pick(2) ? CurrentTime : static_cast<Time>(random());
        } else if (kind == 1) {
            event.xselection.type = SelectionNotify;
            event.xselection.requestor = target;
            event.xselection.selection = static_cast<Atom>(AnyAtom());
            event.xselection.target = static_cast<Atom>(AnyAtom());
            event.xselection.property = static_cast<Atom>(AnyAtom());
            event.xselection.time = static_cast<Time>(random());
        } else {
            event.xselectionclear.type = SelectionClear;
            event.xselectionclear.window = target;
            event.xselectionclear.selection = static_cast<Atom>(AnyAtom());
            event.xselectionclear.time = static_cast<Time>(random());
        }
    }

    void SendOne()
    {
        XEvent event = {};
        const unsigned long kind = Pick(10);
        if (kind < 6) {
            ClientMessageEvent(event);
        } else if (kind < 8) {
            PropertyEvent(event);
        } else {
            SelectionEvent(event);
        }
        XSendEvent(desktop.x, target, False, NoEventMask, &event);
    }
};

} // namespace

Window DriverWindow(Desktop& desktop)
{
    const Window window =
        XCreateSimpleWindow(desktop.x, DefaultRootWindow(desktop.x), 0, 0, 1, 1, 0, 0, 0);
    XSync(desktop.x, False);
    return window;
}

Window MissingWindowBeside(Window window)
{
    // Every server's id mask keeps at least the low 16 bits, and a program
    // makes its few hundred ids from the lowest up.
    return window ^ 0xf000;
}

void SendRandomClientEvents(Desktop& desktop, Window window, unsigned seed, int count)
{
    Sender sender{desktop, window, std::mt19937(seed), {}, {}};
    for (const char* name : knownAtoms) {
        sender.atoms.push_back(XInternAtom(desktop.x, name, False));
    }
    sender.windows = {window, DriverWindow(desktop), GoneWindow(desktop),
                      MissingWindowBeside(window), DefaultRootWindow(desktop.x), 0};
    for (int i = 0; i < count; ++i) {
        sender.SendOne();
        // A round trip now and then, so that the driver's own queue never
        // holds the whole flood.
        if (i % 250 == 249) {
            XSync(desktop.x, False);
        }
    }
    XSync(desktop.x, False);
}
