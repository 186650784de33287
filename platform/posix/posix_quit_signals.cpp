// The quit signals while the program starts and runs: SIGINT (Ctrl+C),
// SIGTERM, SIGHUP (a closed terminal) and SIGQUIT (Ctrl+\). Until the window
// is open they end it at once, with what the start launched: SDL, Xlib and
// libdbus can wait there for ever. Once it runs, SDL answers SIGINT and
// SIGTERM where it put in handlers for them (taken in under the watch's),
// and SIGHUP and SIGQUIT are as they were.
#include "platform/posix/posix_start_watch.h"
#include "platform/posix/posix_start_parts.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace vantrel {

namespace {

// A quit signal, and how it stood before the watch took it.
struct QuitSignal {
    int number = 0;
    bool sdlMayAnswer = false;     // SDL makes a quit of it (SIGINT, SIGTERM)
    bool watched = false;          // not ignored when the program started
    bool sdlAnswered = false;      // SDL has a handler of its own for it
    struct sigaction before = {};  // as the watch found it
    struct sigaction sdlAnswer = {};
};

std::array<QuitSignal, 4> quitSignals = {QuitSignal{SIGINT, true}, QuitSignal{SIGTERM, true},
                                         QuitSignal{SIGHUP, false}, QuitSignal{SIGQUIT, false}};
volatile sig_atomic_t quitSignalled = 0; // the first since the window opened, or 0
volatile sig_atomic_t quitSignalsTaken = 0;
bool quitFromTheLoop = false;         // SDL's quit is the loop's to push
volatile sig_atomic_t quitToPush = 0; // a quit signal the loop has not pushed yet

QuitSignal& Quit(int number)
{
    return *std::find_if(quitSignals.begin(), quitSignals.end(),
                         [number](const QuitSignal& quit) { return quit.number == number; });
}

void OnQuitSignal(int signal, siginfo_t* info, void* context);

void AnswerQuitSignal(int signal)
{
    struct sigaction ours = {};
    ours.sa_sigaction = OnQuitSignal;
    ours.sa_flags = SA_SIGINFO;
    ours.sa_mask = WatchedSignals();
    sigaction(signal, &ours, nullptr);
}

// SDL's handler posts a quit for the loop; SDL's handlers put themselves
// back with signal() as they run, so the watch's own goes back after.
// Where the loop pushes the quit itself, the signal is only noted here.
void PassToSdl(int signal, siginfo_t* info, void* context)
{
    const QuitSignal& quit = Quit(signal);
    if (!quit.sdlAnswered) {
        return;
    }
    if (quitFromTheLoop) {
        quitToPush = 1;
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

// Once running: the first SIGINT or SIGTERM is SDL's quit, bounded before
// the quit can be read; a second one, the user insisting, ends the program
// at once, wherever it is.
void OnQuitWhileRunning(int signal, siginfo_t* info, void* context)
{
    if (quitSignalled != 0 || !Quit(signal).sdlMayAnswer) {
        EndBySignal(signal);
    }
    quitSignalled = signal;
    quitSignalsTaken = quitSignalsTaken + 1;
    BoundQuit(signal);
    PassToSdl(signal, info, context);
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
    OnQuitWhileRunning(signal, info, context);
    errno = interrupted;
}

bool SdlsHandler(const struct sigaction& current)
{
    if (current.sa_flags & SA_SIGINFO) {
        return current.sa_sigaction != OnQuitSignal;
    }
    return current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN;
}

} // namespace

// Taken before SDL starts. SDL puts in no handler of its own over one that
// is there: the classic library's fatal-signal handler for SIGQUIT (its
// parachute) calls SDL_Quit inside the handler, and hung there on a Mesa
// mutex or in XSync.
void WatchQuitSignals()
{
    for (QuitSignal& quit : quitSignals) {
        sigaction(quit.number, nullptr, &quit.before);
        // Ignored from the start (a background job of a shell without job
        // control): it stays so.
        quit.watched =
            (quit.before.sa_flags & SA_SIGINFO) || quit.before.sa_handler != SIG_IGN;
        if (quit.watched) {
            AnswerQuitSignal(quit.number);
        }
    }
}

void LeaveQuitSignalsToDefault()
{
    for (const QuitSignal& quit : quitSignals) {
        if (quit.watched && quit.sdlMayAnswer) {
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
        if (quit.watched && quit.sdlMayAnswer && !quit.sdlAnswered && SdlsHandler(current)) {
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
        if (quit.watched && !quit.sdlMayAnswer) {
            sigaction(quit.number, &quit.before, nullptr);
        } else if (quit.watched && !quit.sdlAnswered) {
            signal(quit.number, SIG_DFL);
        }
    }
}

void LeaveSdlQuitToTheLoop()
{
    quitFromTheLoop = true;
}

bool TakeQuitToPush()
{
    if (quitToPush == 0) {
        return false;
    }
    quitToPush = 0;
    return true;
}

bool QuitSignalled()
{
    return quitSignalled != 0;
}

int QuitSignalsTaken()
{
    return quitSignalsTaken;
}

void EndBySignal(int signal)
{
    struct sigaction plain = {};
    plain.sa_handler = SIG_DFL;
    sigaction(signal, &plain, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    // To this thread, where it is unblocked now: another may block it.
    tgkill(getpid(), gettid(), signal);
    _exit(1); // not reached: the signal ends the process as it is sent
}

} // namespace vantrel
