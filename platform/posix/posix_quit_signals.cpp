// SIGINT and SIGTERM while the program starts and runs. Until the window is
// open they end it at once, with what it started: SDL, Xlib and libdbus can
// wait there for ever. Once it runs, SDL's own handlers, taken in under the
// watch's, answer them.
#include "platform/posix/posix_start_watch.h"
#include "platform/posix/posix_start_parts.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace vantrel {

namespace {

// A quit signal, and how it stood before the watch took it.
struct QuitSignal {
    int number = 0;
    bool watched = false;          // not ignored when the program started
    bool sdlAnswered = false;      // SDL has a handler of its own for it
    struct sigaction sdlAnswer = {};
};

std::array<QuitSignal, 2> quitSignals = {QuitSignal{SIGINT}, QuitSignal{SIGTERM}};
volatile sig_atomic_t quitSignalled = 0; // the last since the window opened, or 0

QuitSignal& Quit(int number)
{
    return number == SIGINT ? quitSignals.front() : quitSignals.back();
}

void OnQuitSignal(int signal, siginfo_t* info, void* context);

void AnswerQuitSignal(int signal)
{
    struct sigaction ours = {};
    ours.sa_sigaction = OnQuitSignal;
    ours.sa_flags = SA_SIGINFO;
    sigaction(signal, &ours, nullptr);
}

// SDL's handler posts a quit for the loop; SDL's handlers put themselves
// back with signal() as they run, so the watch's own goes back after.
void PassToSdl(int signal, siginfo_t* info, void* context)
{
    const QuitSignal& quit = Quit(signal);
    if (!quit.sdlAnswered) {
        return;
    }
    const struct sigaction& sdl = quit.sdlAnswer;
    if (sdl.sa_flags & SA_SIGINFO) {
        sdl.sa_sigaction(signal, info, context);
    } else {
        sdl.sa_handler(signal);
    }
    AnswerQuitSignal(signal);
}

void OnQuitSignal(int signal, siginfo_t* info, void* context)
{
    if (StartStage() != running) {
        EndDescendants();
        EndBySignal(signal);
    }
    // As the timer's handler does (OnAlarm, posix_start_watch.cpp): the code
    // interrupted may read errno next, and SDL's handler may set it.
    const int interrupted = errno;
    quitSignalled = signal;
    PassToSdl(signal, info, context);
    BoundSwapUnderWay();
    errno = interrupted;
}

} // namespace

void WatchQuitSignals()
{
    for (QuitSignal& quit : quitSignals) {
        struct sigaction current = {};
        sigaction(quit.number, nullptr, &current);
        // Ignored from the start (a background job of a shell without job
        // control): it stays so.
        quit.watched = (current.sa_flags & SA_SIGINFO) || current.sa_handler != SIG_IGN;
        if (quit.watched) {
            AnswerQuitSignal(quit.number);
        }
    }
}

void LeaveQuitSignalsToDefault()
{
    for (const QuitSignal& quit : quitSignals) {
        if (quit.watched) {
            signal(quit.number, SIG_DFL);
        }
    }
}

// Once SDL has put in its handler for a quit signal: the watch's own over
// it, SDL's kept to pass the signal on to once the window is open.
void TakeInSdlAnswers()
{
    for (QuitSignal& quit : quitSignals) {
        struct sigaction current = {};
        sigaction(quit.number, nullptr, &current);
        const bool sdls = !(current.sa_flags & SA_SIGINFO) ? current.sa_handler != SIG_DFL &&
                                                                 current.sa_handler != SIG_IGN
                                                           : current.sa_sigaction != OnQuitSignal;
        if (quit.watched && !quit.sdlAnswered && sdls) {
            quit.sdlAnswer = current;
            quit.sdlAnswered = true;
            AnswerQuitSignal(quit.number);
        }
    }
}

// Where SDL put in no handler of its own, the signal is as it was.
void DropUnansweredQuitSignals()
{
    for (const QuitSignal& quit : quitSignals) {
        if (quit.watched && !quit.sdlAnswered) {
            signal(quit.number, SIG_DFL);
        }
    }
}

int LastQuitSignal()
{
    return quitSignalled;
}

bool QuitSignalled()
{
    return quitSignalled != 0;
}

void EndBySignal(int signal)
{
    struct sigaction plain = {};
    plain.sa_handler = SIG_DFL;
    sigaction(signal, &plain, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    kill(getpid(), signal);
    _exit(1); // not reached: the signal ends the process as it is sent
}

} // namespace vantrel
