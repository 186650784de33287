// No session bus started for the program where the user has none. SDL2
// beneath the compatibility library joins the session bus as SDL starts,
// and where no bus is named libdbus falls back to starting one for the X
// display (dbus-launch --autolaunch, where dbus-x11 is installed): its
// dbus-daemon outlives the program for as long as the display lives,
// writes ~/.dbus/session-bus/ and listens on a socket in /tmp. A bus
// started that way has none of the services SDL2 asks for (a desktop's
// screensaver, an input method): SDL2 falls back to what it does without
// one.
#include "platform/linux/linux.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {

namespace {

const char* const busVariable = "DBUS_SESSION_BUS_ADDRESS";

// Set while the skip's own address is in the environment, and whether the
// user's was set and empty (which libdbus takes for unset).
bool skipping = false;
bool setEmpty = false;

// libdbus's own bus where no address is set: the user's bus of a systemd
// session at $XDG_RUNTIME_DIR/bus, which it takes only when that is a
// socket of this user's (lstat, as libdbus looks).
bool UserBusThere()
{
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    if (!runtime) {
        return false;
    }
    const std::string path = std::string(runtime) + "/bus";
    struct stat status = {};
    return lstat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) &&
           status.st_uid == getuid();
}

} // namespace

void SkipSessionBusStart()
{
    // An address the user set wins, "autolaunch:" included: it asks for
    // the bus to be started. The classic library uses no bus.
    const char* address = getenv(busVariable);
    if (LinkedToClassicSdl() || (address && *address) || UserBusThere()) {
        return;
    }
    // No transport of that name: libdbus fails at once, starts nothing, and
    // keeps the address for the rest of the process, so that nothing in it
    // starts a bus later either. SDL2 asks only once.
    setEmpty = address != nullptr;
    setenv(busVariable, "disabled:", 1);
    skipping = true;
}

void EndSessionBusSkip()
{
    if (!skipping) {
        return;
    }
    // Only the skip's own setting goes: whatever the program starts from
    // now on finds the user's environment, and its own way to a bus.
    if (setEmpty) {
        setenv(busVariable, "", 1);
    } else {
        unsetenv(busVariable);
    }
    skipping = false;
}

} // namespace vantrel
