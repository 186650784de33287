// Reading a window's properties through Xlib, for the parts of the display
// that look past SDL at the window manager.
#pragma once

#include <X11/Xlib.h>

#include <vector>

namespace vantrel {

// The property's 32-bit items of the given type, at most `limit` of them;
// empty when the window has no such property.
std::vector<long> ReadWindowProperty(Display* display, Window window, Atom property, Atom type,
                                     long limit);

} // namespace vantrel
