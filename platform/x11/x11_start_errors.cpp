// X errors while the program starts: Xlib's own handler would end it with
// its text alone, and what the start left running (dbus-launch) with it.
// Before the window is open the program ends with its start-up line instead.
#include "platform/posix/posix_start_parts.h"
#include "platform/x11/x11_protocol_errors.h"

#include <X11/Xlib.h>

#include <array>
#include <cstdio>
#include <unistd.h>

namespace vantrel {

namespace {

XErrorHandler passOnXError = nullptr;

int OnStartXError(Display* display, XErrorEvent* error)
{
    const Stage stage = StartStage();
    if (stage == running) {
        return passOnXError ? passOnXError(display, error) : 0;
    }
    // As once the window is open: a drag over it, say, while the start is
    // not over yet is no failure of the start.
    if (!XErrorIsFatal(display, *error)) {
        return 0;
    }
    std::array<char, 256> text = {};
    XGetErrorText(display, error->error_code, text.data(), static_cast<int>(text.size()));
    printf("%s: the X server refused a request: %s\n",
           stage == openingWindow ? "Unable to open screen surface" : "Unable to open SDL",
           text.data());
    fflush(stdout);
    EndDescendants();
    if (passOnXError) {
        passOnXError(display, error); // Xlib's own text on standard error, and the end
    }
    _exit(1);
}

} // namespace

void TakeStartXErrors()
{
    passOnXError = XSetErrorHandler(OnStartXError);
}

} // namespace vantrel
