// Mouse hooks: the program's answers to mouse input.
#include <vantrel/vantrel.h>

void OnMouseButton(Uint8 /*button*/, Uint8 /*state*/, Uint16 /*x*/, Uint16 /*y*/)
{
}

void OnMouseDrag(Sint16 /*xrel*/, Sint16 /*yrel*/)
{
}

void OnMouseHover(Sint16 /*xrel*/, Sint16 /*yrel*/)
{
}
