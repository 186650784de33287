// Standard streams a program can always write to, whatever it was started
// with and whoever reads them.
#include "core/platform.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace vantrel {

namespace {

// Started with a standard stream closed (2>&-, as some launchers and
// service managers do), the program would get its X or Wayland connection
// on that descriptor, and every diagnostic line, Mesa's or Xlib's
// included, would go into the display's stream. /dev/null takes its place.
void OpenClosedStandardStreams()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // Every lower descriptor is open by now: this one is the lowest free.
        const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened != -1 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

void OnBrokenPipe(int /*signal*/) {}

// A reader that has gone (a closed terminal, a pipe into a log that ended)
// must not kill the program when it reports something: the write fails
// and the program goes on, or ends with the status it meant to. A handler
// that does nothing rather than SIG_IGN, since a caught signal is reset at
// exec: the programs it starts (SDL2's dbus-launch, a grown program's
// children) get the default, as shell pipelines expect.
void SurviveBrokenPipes()
{
    struct sigaction action = {};
    action.sa_handler = OnBrokenPipe;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
}

} // namespace

void SecureStandardStreams()
{
    OpenClosedStandardStreams();
    SurviveBrokenPipes();
}

} // namespace vantrel
