// Switches for the recording stand-ins of the program's hooks.
#pragma once

// While true, OnEvent records every event it is handed.
extern bool recordingOnEvent;
