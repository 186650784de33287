// The X server's own key repeat on the classic library. The library tells a
// repeat from a real release by whether the press that repeats it is
// already queued behind the release; on a loaded machine it may not have
// arrived yet, and a held key then reaches the program as releases and
// presses, whatever key repeat the program chose. With detectable
// autorepeat the server sends the repeat's presses alone, and the library
// drops a press of a key that is already down.
#include "platform/linux/linux.h"
#include "platform/x11/x11_window.h"

#include <X11/XKBlib.h>

namespace vantrel {

void MakeServerKeyRepeatDetectable()
{
    SdlX11Window x11;
    if (!LinkedToClassicSdl() || !GetSdlX11Window(x11)) {
        return;
    }
    LockSdlX11(x11);
    Bool supported = False;
    XkbSetDetectableAutoRepeat(x11.display, True, &supported);
    UnlockSdlX11(x11);
}

} // namespace vantrel
