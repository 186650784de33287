// Stand-ins for the program's own modules that the entry calls: each
// records its call in the fake platform's log.
#pragma once

#include <vantrel/vantrel.h>

// ConfigureProgram's answer, and what it changes of the settings (nothing
// while null).
extern int configureProgramResult;
extern void (*configureProgramChange)(VantrelSettings* settings);

extern bool prepareGlResult;
extern bool startAppResult;
// The error a failing PrepareGl or StartApp sets with SDL_SetError; null:
// none.
extern const char* hookError;
// While true, the event loop's stand-in also records the command line the
// program was given, as "command line: N [first] [second] ...".
extern bool recordArguments;
extern int startSdlVideoResult; // StartSdlVideo's answer
// While true, the video driver's stand-in records what each standard
// stream is as the program's first own step begins: "standard streams: A B
// C", each "null" (/dev/null), "closed" or "open" (anything else).
extern bool recordStreams;
// While true, the event loop's stand-in writes into a pipe nobody reads and
// records how the write ended, then records how a shell the program starts
// fares when it sends itself SIGPIPE ("a child's SIGPIPE: default" when it
// dies of it).
extern bool breakAPipe;
