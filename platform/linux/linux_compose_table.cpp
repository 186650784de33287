// SDL's input method without the locale's Compose table, for a program
// that takes no text: Xlib's on X11, xkbcommon's on Wayland.
#include "platform/linux/linux.h"
#include "core/platform.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

namespace vantrel {

namespace {

// A table with no sequences in it, in memory: nothing to make on a
// read-only /tmp or without HOME, and nothing left behind. It must not be
// empty, nor /dev/null: xkbcommon maps the file, and neither can be mapped
// ("Couldn't read Compose file").
constexpr std::string_view noSequences = "# no Compose sequences\n";
int tableFd = -1;

// The file's name for this process, or empty where it cannot be made.
std::string MakeEmptyTable()
{
    tableFd = memfd_create("no-compose-sequences", MFD_CLOEXEC);
    if (tableFd == -1) {
        return "";
    }
    if (write(tableFd, noSequences.data(), noSequences.size()) !=
        static_cast<ssize_t>(noSequences.size())) {
        EndComposeTableSkip();
        return "";
    }
    return "/proc/self/fd/" + std::to_string(tableFd);
}

} // namespace

int StartVideoSubsystem(bool takesText)
{
    // Both libraries open the input method as their video starts, and Xlib
    // then parses the locale's whole Compose table (5,726 lines for
    // en_US.UTF-8, some 11 ms) for composing text from dead keys and
    // sequences, which only text input uses; SDL2 on Wayland has
    // xkbcommon read it when the compositor sends the keymap. A program
    // that takes text keeps it, and a table the user named wins. Where no
    // table can be made, the locale's is read as ever.
    if (!takesText && getenv("XCOMPOSEFILE") == nullptr) {
        const std::string table = MakeEmptyTable();
        if (!table.empty()) {
            setenv("XCOMPOSEFILE", table.c_str(), 1);
        }
    }
    return SDL_InitSubSystem(SDL_INIT_VIDEO);
}

void EndComposeTableSkip()
{
    if (tableFd == -1) {
        return;
    }
    // Only the skip's own setting goes: nothing started later, by the
    // program or by SDL, inherits it.
    unsetenv("XCOMPOSEFILE");
    close(tableFd);
    tableFd = -1;
}

} // namespace vantrel
