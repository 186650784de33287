// The settings of this run: as declared with the program, then as its
// ConfigureProgram changed them.
#include "display/display.h"

namespace vantrel {

// Copied at start-up, before main: constant initialisation has made the
// declared ones by then, whichever object defines them. They are defined
// elsewhere (display/declared_defaults.cpp, or the program's own), so that
// no compiler takes the library's defaults for the values.
VantrelSettings settings = declaredSettings; // NOLINT(cppcoreguidelines-interfaces-global-init)

} // namespace vantrel

const char* windowCaption = nullptr;
