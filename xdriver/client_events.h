// What any X client can send another's window: client messages (the
// drag-and-drop protocol's among them), property and selection events, with
// whatever windows and atoms a buggy or hostile client puts in them.
#pragma once

#include "desktop.h"

// A 1x1 window of the driver's that stays: a drag source that is there.
Window DriverWindow(Desktop& desktop);

// An id that names no window but lies among the ids the X server gave the
// client that made `window` (the ids of one client share their upper bits).
Window MissingWindowBeside(Window window);

// An atom no client has made: the server knows no name for it.
const long unknownAtom = 0x7ffffff0;

// Sends `count` events to `window`, of random kinds, types and values drawn
// from `seed`: the same seed sends the same events. None of them asks the
// window to close.
void SendRandomClientEvents(Desktop& desktop, Window window, unsigned seed, int count);
