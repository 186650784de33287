// SIGINT and SIGTERM, which SDL turns into the same SDL_QUIT as a close: a
// program that takes the close is still ended by them.
#include "display/display.h"
#include "shell/shell.h"

#include <array>
#include <csignal>

namespace vantrel {

namespace {

volatile sig_atomic_t quitSignalled = 0;
std::array<struct sigaction, 2> sdlSignalActions = {};
const std::array<int, 2> quitSignals = {SIGINT, SIGTERM};

// Notes the signal, then hands it to SDL's handler, which queues the quit.
void NoteQuitSignal(int signal)
{
    quitSignalled = 1;
    for (size_t i = 0; i < quitSignals.size(); ++i) {
        const struct sigaction& sdl = sdlSignalActions.at(i);
        if (quitSignals.at(i) == signal && sdl.sa_handler != SIG_DFL &&
            sdl.sa_handler != SIG_IGN && !(sdl.sa_flags & SA_SIGINFO)) {
            sdl.sa_handler(signal);
        }
    }
}

} // namespace

void WatchQuitSignals()
{
    // Elsewhere SDL's handlers alone are as they have always been.
    if (!settings.takesClose) {
        return;
    }
    for (size_t i = 0; i < quitSignals.size(); ++i) {
        struct sigaction action = {};
        action.sa_handler = NoteQuitSignal;
        sigemptyset(&action.sa_mask);
        sigaction(quitSignals.at(i), &action, &sdlSignalActions.at(i));
    }
}

bool QuitSignalled()
{
    return quitSignalled != 0;
}

} // namespace vantrel
