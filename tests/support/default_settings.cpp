// The window of a program declared with vantrel_add_program's defaults,
// captioned for the tests.
#include "display/display.h"

namespace vantrel {

extern const VantrelSettings declaredSettings = {
    "Test caption", 640, 480, 16, 0, 0, 0, 0, true, false, false, false, false, false, false,
};
extern const bool fullscreenChangesMode = false;

} // namespace vantrel
