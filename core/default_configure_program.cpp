// The say of a program that has none over its run: the declared settings,
// and on. One default an object file: the linker takes it from the
// skeleton's library only where the program defines none.
#include <vantrel/vantrel.h>

int ConfigureProgram(int /*argc*/, char** /*argv*/, VantrelSettings* /*settings*/)
{
    return VANTREL_RUN;
}
