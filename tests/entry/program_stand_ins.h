// Stand-ins for the program's own modules that the entry calls: each
// records its call in the fake platform's log.
#pragma once

extern bool prepareGlResult;
extern bool startAppResult;
extern int startSdlVideoResult; // StartSdlVideo's answer
