// A crash of the libraries while the window opens (an OpenGL driver's DLL
// that faults as SDL makes the context): one line and status 1, as every
// other failure to open the window, rather than Windows' crash dialog or
// wine's backtrace and a status nobody can read.
#include "platform/windows/windows_platform.h"

#include <windows.h>

#include <array>
#include <cstdio>

namespace vantrel {

namespace {

LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = nullptr;

LONG WINAPI OnCrashWhileOpening(EXCEPTION_POINTERS* exception)
{
    std::array<char, 64> why = {};
    snprintf(why.data(), why.size(), "the libraries crashed (exception 0x%08lX)",
             static_cast<unsigned long>(exception->ExceptionRecord->ExceptionCode));
    PrintLine("Unable to open screen surface", why.data());
    // Nothing of the process can be trusted to run its exit handlers now.
    TerminateProcess(GetCurrentProcess(), 1);
    return EXCEPTION_CONTINUE_SEARCH;
}

} // namespace

void GuardWindowOpening()
{
    previousFilter = SetUnhandledExceptionFilter(OnCrashWhileOpening);
}

void EndWindowOpeningGuard()
{
    SetUnhandledExceptionFilter(previousFilter);
}

} // namespace vantrel
