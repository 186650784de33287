// Events for a program that takes none in C's form. One default an object file: the linker takes it from the
// skeleton's library only where the program defines none.
#include <vantrel/vantrel.h>

void OnEvent(const SDL_Event* /*event*/)
{
}
