// Which X protocol errors tell the program that something of its own is
// broken (platform/x11/x11_protocol_errors.cpp).
#pragma once

#include <X11/Xlib.h>

namespace vantrel {

// True for an error about the program's own resources that its own request
// met: its window gone, or a request of its own refused. False for one met
// by SDL's answer to another client's event (unless the answer found the
// program's own window gone), or naming another client's resource.
bool XErrorIsFatal(Display* display, const XErrorEvent& error);

} // namespace vantrel
