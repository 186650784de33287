// The window of a program that prepares none: as the settings have it. One default an object file: the linker takes it from the
// skeleton's library only where the program defines none.
#include <vantrel/vantrel.h>

void PrepareWindow()
{
}
