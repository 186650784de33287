// Reading a window's properties through Xlib.
#include "display/x11_property.h"

std::vector<long> ReadWindowProperty(Display* display, Window window, Atom property, Atom type,
                                     long limit)
{
    std::vector<long> items;
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, limit, False, type, &actualType,
                           &format, &count, &after, &data) == Success &&
        data && format == 32) {
        // Xlib hands 32-bit items over as longs, whatever the size of long.
        const long* values = reinterpret_cast<const long*>(data);
        items.assign(values, values + count);
    }
    if (data) {
        XFree(data);
    }
    return items;
}
