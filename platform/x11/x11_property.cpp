// Reading a window's properties through Xlib.
#include "platform/x11/x11_property.h"

#include <cstring>

namespace vantrel {

std::vector<long> ReadWindowProperty(Display* display, Window window, Atom property, Atom type,
                                     long limit)
{
    std::vector<long> items;
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, limit, False, type, &actualType,
                           &format, &count, &after, &data) == Success &&
        data && format == 32 && count > 0) {
        // Xlib hands 32-bit items over as longs, whatever the size of long.
        items.resize(count);
        memcpy(items.data(), data, count * sizeof(long));
    }
    if (data) {
        XFree(data);
    }
    return items;
}

} // namespace vantrel
