// The window of a program declared with vantrel_add_program's defaults,
// captioned for the tests.
#include "core/display.h"

namespace vantrel {

void DeclareSettings(VantrelSettings& into)
{
    into.caption = "Test caption";
}

} // namespace vantrel
