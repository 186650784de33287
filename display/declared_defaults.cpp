// vantrel's own settings, for a program built without vantrel_add_program
// (a Makefile's, say): the source that vantrel_add_program generates
// defines the declared ones, which win over these. Without a caption the
// window takes the program's name.
#include "display/display.h"

namespace vantrel {

__attribute__((weak)) extern const VantrelSettings declaredSettings = {
    nullptr, 640, 480, 16, 0, 0, 0, 0, true, false, false, false, false, false, false,
};
// F1 keeps the monitor's mode.
__attribute__((weak)) extern const bool fullscreenChangesMode = false;

} // namespace vantrel
