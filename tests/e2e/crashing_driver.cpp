// Found by Mesa's loader in place of its software driver (through
// LIBGL_DRIVERS_PATH): it crashes as it is asked for what it offers, as the
// real one crashes while it sets up the window's context when a memory limit
// leaves it short.
#include <unistd.h>

namespace {

int* volatile nowhere = nullptr;

} // namespace

extern "C" const void** __driDriverGetExtensions_swrast()
{
    // For the test, which times the program's end from the crash.
    static const char line[] = "crashing_driver: crashing\n";
    [[maybe_unused]] const ssize_t said = write(STDERR_FILENO, line, sizeof line - 1);
    *nowhere = 1;
    return nullptr;
}
