// SDL's X input method without the locale's Compose table, for a program
// that takes no text.
#include "display/platform.h"

#include <cstdlib>

namespace vantrel {

namespace {

// An empty table: Xlib reads the file XCOMPOSEFILE names instead of the
// locale's own.
const char* const noComposeTable = "/dev/null";

} // namespace

int StartSdlVideo(bool takesText)
{
    // Both libraries open the X input method as their video starts, and
    // Xlib then parses the locale's whole Compose table (5,726 lines for
    // en_US.UTF-8, some 11 ms) for composing text from dead keys and
    // sequences, which only text input uses. A program that takes text
    // keeps it, and a table the user named wins.
    const bool skip = !takesText && getenv("XCOMPOSEFILE") == nullptr;
    if (skip) {
        setenv("XCOMPOSEFILE", noComposeTable, 1);
    }
    const int result = SDL_InitSubSystem(SDL_INIT_VIDEO);
    // The method is open, its table read: nothing started later, by the
    // program or by SDL, inherits the setting.
    if (skip) {
        unsetenv("XCOMPOSEFILE");
    }
    return result;
}

} // namespace vantrel
