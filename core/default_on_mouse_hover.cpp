// Hovers for a program that takes none. One default an object file: the linker takes it from the
// skeleton's library only where the program defines none.
#include <vantrel/vantrel.h>

void OnMouseHover(Sint16 /*xrel*/, Sint16 /*yrel*/)
{
}
