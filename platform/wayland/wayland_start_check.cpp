// The Wayland compositor while the start runs: SDL2 cannot be asked about
// its connection before its window exists, and after a loss it may spin for
// ever or crash. The program's own connection to the compositor tells.
#include "platform/posix/posix_start_parts.h"
#include "platform/wayland/wayland_connection.h"

#include <algorithm>
#include <csignal>
#include <unistd.h>

namespace vantrel {

namespace {

const long compositorCheckMs = 200; // how often a start on Wayland looks at its own connection

volatile sig_atomic_t checksCompositor = 0; // the timer goes off every compositorCheckMs

} // namespace

void CheckCompositorDuringStart()
{
    if (!HoldCompositorView()) {
        return;
    }
    TakeCrashOf(SIGSEGV);
    // SDL2 may also spin for ever waiting for the compositor's first answer
    // after a loss: the connection is looked at while it does.
    const long firstMs = std::min(compositorCheckMs, MsToDeadline());
    checksCompositor = 1;
    ArmTimer(std::max(firstMs, 1L), compositorCheckMs);
}

bool ChecksCompositor()
{
    return checksCompositor != 0;
}

void EndStartIfCompositorLost(int waitMs)
{
    if (CompositorViewLost(waitMs)) {
        EndStart(STDERR_FILENO, "vantrel: lost the connection to the Wayland compositor\n");
    }
}

void EndCompositorCheck()
{
    if (HoldsCompositorView()) {
        DropCompositorView();
    }
}

} // namespace vantrel
