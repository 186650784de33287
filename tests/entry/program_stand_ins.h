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
// While true, the event loop's stand-in also records the command line the
// program was given, as "command line: N [first] [second] ...".
extern bool recordArguments;
extern int startSdlVideoResult; // StartSdlVideo's answer
