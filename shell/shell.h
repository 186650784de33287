// Application shell: the skeleton's entry, event loop and default hooks.
#pragma once

#include <vantrel/vantrel.h>

namespace vantrel {

// Before anything opens a descriptor: closed standard streams opened onto
// /dev/null, and a broken pipe made harmless to write to.
void SecureStandardStreams();

// Runs until an SDL_QUIT event is handled, then returns. On the web the
// browser drives the turns and this does not return: the turn that handles
// the quit calls EndProgram itself.
void RunEventLoop();

// What a loop begins with: nothing known yet of which keys are down.
void BeginEventLoop();

// The skeleton's and then the program's handling of one event; false once
// the loop is to end.
bool DispatchEvent(SDL_Event& event);

// One frame: drawn into the back buffer by the program, then presented.
void DrawNextFrame();

// After the loop: StopApp, then the end with status 0.
[[noreturn]] void EndProgram();

} // namespace vantrel
