// The settings of a program built without vantrel_add_program (a
// Makefile's, say): vantrel's own, with the program's name for a caption.
// The source that vantrel_add_program generates declares a program's. One
// default an object file: the linker takes it from the skeleton's library
// only where the program declares none.
#include "core/display.h"

namespace vantrel {

void DeclareSettings(VantrelSettings& /*into*/)
{
}

} // namespace vantrel
