// The program's hooks as the skeleton sees them: each records how it was
// called, so that the skeleton's tests hold whatever a program draws.
// StartApp and StopApp are the skeleton's defaults. OnEvent, called for
// every event, records only while recordingOnEvent is set (recording_hooks.h).
#include "core/display.h"

#include "fake_platform/fake_platform.h"
#include "support/recording_hooks.h"

#include <string>


void PrepareWindow()
{
    fake::Record("PrepareWindow");
}

bool PrepareGl()
{
    fake::Record("PrepareGl");
    return true;
}

void (*duringFrame)() = nullptr;

void DrawFrame(SDL_Surface* surface)
{
    fake::Record("DrawFrame(" + fake::SurfaceName(surface) + ")");
    if (duringFrame) {
        duringFrame();
    }
}

void ResizeViewport(int width, int height)
{
    fake::Record("ResizeViewport(" + std::to_string(width) + ", " + std::to_string(height) + ")");
}

void OnMouseButton(Uint8 button, Uint8 state, Uint16 x, Uint16 y)
{
    fake::Record("OnMouseButton(" + std::to_string(button) + ", " + std::to_string(state) + ", " +
                 std::to_string(x) + ", " + std::to_string(y) + ")");
}

void OnMouseDrag(Sint16 xrel, Sint16 yrel)
{
    fake::Record("OnMouseDrag(" + std::to_string(xrel) + ", " + std::to_string(yrel) + ")");
}

void OnMouseHover(Sint16 xrel, Sint16 yrel)
{
    fake::Record("OnMouseHover(" + std::to_string(xrel) + ", " + std::to_string(yrel) + ")");
}

bool recordingOnEvent = false;

void OnEvent(const SDL_Event& event)
{
    if (recordingOnEvent) {
        fake::Record("OnEvent(" + fake::EventText(event) + ")");
    }
}

// The form a C program defines, after the C++ one.
void OnEvent(const SDL_Event* event)
{
    if (recordingOnEvent) {
        fake::Record("OnEvent(&" + (event ? fake::EventText(*event) : "NULL") + ")");
    }
}
