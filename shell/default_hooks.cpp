// What a program that leaves out an optional hook gets: nothing done, and a
// start that succeeds. Weak definitions, so that the program's own win
// wherever it defines them.
#include "shell/shell.h"

__attribute__((weak)) bool StartApp()
{
    return true;
}

__attribute__((weak)) void StopApp()
{
}

__attribute__((weak)) void OnEvent(const SDL_Event& /*event*/)
{
}

__attribute__((weak)) void OnMouseButton(Uint8 /*button*/, Uint8 /*state*/, Uint16 /*x*/,
                                         Uint16 /*y*/)
{
}

__attribute__((weak)) void OnMouseDrag(Sint16 /*xrel*/, Sint16 /*yrel*/)
{
}

__attribute__((weak)) void OnMouseHover(Sint16 /*xrel*/, Sint16 /*yrel*/)
{
}

__attribute__((weak)) int ConfigureProgram(int /*argc*/, char** /*argv*/,
                                           VantrelSettings* /*settings*/)
{
    return VANTREL_RUN;
}

__attribute__((weak)) void PrepareWindow()
{
}

__attribute__((weak)) void OnEvent(const SDL_Event* /*event*/)
{
}
