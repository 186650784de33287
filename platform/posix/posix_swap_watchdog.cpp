// The swaps once the program runs: a swap or a driver that will not return
// (a deadlocked llvmpipe under low memory) would keep a quit signal from
// ever ending the program, so one still inside the swap it found ends it.
#include "platform/posix/posix_start_watch.h"
#include "platform/posix/posix_start_parts.h"

#include <csignal>
#include <unistd.h>

namespace vantrel {

namespace {

const long swapGraceMs = 2000;

volatile sig_atomic_t inSwap = 0;
volatile sig_atomic_t swapSerial = 0;
volatile sig_atomic_t stuckSerial = -1;
volatile sig_atomic_t stuckSignal = 0;

// The swap now under way has swapGraceMs to return, once a quit signal
// has come.
void BoundSwap()
{
    if (stuckSerial == swapSerial) {
        return;
    }
    stuckSerial = swapSerial;
    stuckSignal = LastQuitSignal();
    ArmTimer(swapGraceMs, 0);
}

} // namespace

void BoundSwapUnderWay()
{
    if (inSwap) {
        BoundSwap();
    }
}

// Still inside the swap the quit signal found: a swap or a driver that will
// not return.
void LookAtSwap()
{
    if (inSwap && stuckSerial == swapSerial) {
        Say(STDERR_FILENO, "vantrel: a swap did not return after the quit signal\n");
        EndBySignal(stuckSignal);
    }
}

void SwapBegins()
{
    swapSerial = swapSerial + 1;
    inSwap = 1;
    // A signal taken while the frame was drawn is read only after the
    // swap: bounded all the same.
    if (LastQuitSignal() != 0) {
        BoundSwap();
    }
}

void SwapEnds()
{
    inSwap = 0;
}

} // namespace vantrel
