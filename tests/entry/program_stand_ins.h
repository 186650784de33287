// Stand-ins for the program's own modules that the entry calls: each
// records its call in the fake platform's log.
#pragma once

extern bool prepareGlResult;
extern bool startAppResult;
// The error a failing PrepareGl or StartApp sets with SDL_SetError; null:
// none.
extern const char* hookError;
// While true, the event loop's stand-in also records the command line the
// program was given, as "command line: N [first] [second] ...".
extern bool recordArguments;
extern int startSdlVideoResult; // StartSdlVideo's answer
