// Buttons for a program that takes none. One default an object file: the linker takes it from the
// skeleton's library only where the program defines none.
#include <vantrel/vantrel.h>

void OnMouseButton(Uint8 /*button*/, Uint8 /*state*/, Uint16 /*x*/, Uint16 /*y*/)
{
}
