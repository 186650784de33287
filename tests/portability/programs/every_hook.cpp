// A program that defines every hook, both forms of OnEvent among them, and
// calls what the skeleton gives: nothing of the skeleton's defaults may
// clash with them.
#include <vantrel/vantrel.h>

int ConfigureProgram(int /*argc*/, char** /*argv*/, VantrelSettings* /*settings*/)
{
    return VANTREL_RUN;
}

void PrepareWindow()
{
}

bool PrepareGl()
{
    return SetSwapInterval(1) >= 0;
}

void ResizeViewport(int /*width*/, int /*height*/)
{
}

bool StartApp()
{
    return appActive || mouseFocus || inputFocus || windowCaption;
}

void DrawFrame(SDL_Surface* /*surface*/)
{
    int width = 0;
    int height = 0;
    GetDrawableSize(&width, &height);
}

void StopApp()
{
}

void OnEvent(const SDL_Event* event)
{
    if (event->type == SDL_KEYDOWN && programArgc > 1) {
        ToggleFullscreen();
    }
}

void OnEvent(const SDL_Event& event)
{
    if (event.type == SDL_KEYUP) {
        RequestQuit();
    }
}

void OnMouseButton(Uint8 /*button*/, Uint8 /*state*/, Uint16 /*x*/, Uint16 /*y*/)
{
}

void OnMouseDrag(Sint16 /*xrel*/, Sint16 /*yrel*/)
{
}

void OnMouseHover(Sint16 /*xrel*/, Sint16 /*yrel*/)
{
}
