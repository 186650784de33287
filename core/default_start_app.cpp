// The start of a program that has none of its own: it succeeds. One
// default an object file: the linker takes it from the skeleton's library
// only where the program defines none.
#include <vantrel/vantrel.h>

bool StartApp()
{
    return true;
}
