// The process's console: where the diagnostic lines go, and the quits it
// sends. The program is a console program with its own main, not SDLmain's:
// SDLmain's WinMain sends standard output into stdout.txt beside the
// executable, where nobody who started the program from a console or a
// script would look.
#include "platform/windows/windows_platform.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cstdio>

namespace vantrel {

namespace {

std::atomic<bool> quitCame{false};
HANDLE quitEvent = nullptr;

// Runs on a thread the system starts for it, so it only notes the quit and
// wakes a sleeping loop; the loop hands it to the program.
BOOL WINAPI OnConsoleControl(DWORD control)
{
    if (control != CTRL_C_EVENT && control != CTRL_BREAK_EVENT && control != CTRL_CLOSE_EVENT) {
        return FALSE;
    }
    quitCame = true;
    SetEvent(quitEvent);
    if (control == CTRL_CLOSE_EVENT) {
        // The system ends the process as soon as this returns: the program
        // gets its StopApp and exit handlers first, and its exit ends the
        // process, this thread with it (Windows gives it 5 s).
        Sleep(INFINITE);
    }
    return TRUE;
}

} // namespace

void SecureStandardStreams()
{
    // A program started without a standard stream (a GUI launcher's
    // detached start) has an invalid handle there, into which the C
    // library's writes fail harmlessly: no descriptor of the program's own
    // can take its place, as an X connection can on POSIX. Lines end in
    // '\n' alone, as on every other platform, so that whatever reads them
    // (a launcher's log, a script) gets the same bytes everywhere; the
    // console and today's editors take '\n' as the line's end.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

void WatchConsoleQuits()
{
    quitEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

bool ConsoleQuitCame()
{
    return quitCame;
}

void* ConsoleQuitEvent()
{
    return quitEvent;
}

void PrintLine(const char* what, const char* why)
{
    // Flushed at once: into a pipe the C runtime buffers the whole stream,
    // and a crash or ExitProcess would lose the line.
    fputs(what, stdout);
    fputs(": ", stdout);
    fputs(why, stdout);
    fputc('\n', stdout);
    fflush(stdout);
}

} // namespace vantrel
