// Switches for the recording stand-ins of the program's hooks.
#pragma once

// While true, OnEvent records every event it is handed.
extern bool recordingOnEvent;

// Called by DrawFrame after it records, while set: what the program does
// in a frame.
extern void (*duringFrame)();
