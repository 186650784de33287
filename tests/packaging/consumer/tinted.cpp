// A small program in one file, with only the hooks it needs: a teal window
// that darkens as the pointer moves left and brightens as it moves right,
// with its frame rate in its caption.
#include <vantrel/vantrel.h>

#include <GL/glew.h>

#include <algorithm>
#include <string>

namespace {

float brightness = 0.5f;
Uint32 secondStarted = 0;
int framesThisSecond = 0;

// Once a second, as a frame-rate display does.
void ShowFrameRate()
{
    ++framesThisSecond;
    const Uint32 now = SDL_GetTicks();
    if (secondStarted == 0) {
        secondStarted = now;
    }
    if (now - secondStarted < 1000) {
        return;
    }
    const std::string caption = "Tinted: " + std::to_string(framesThisSecond) + " frames/s";
    SDL_WM_SetCaption(caption.c_str(), nullptr);
    secondStarted = now;
    framesThisSecond = 0;
}

} // namespace

bool PrepareGl()
{
    return true;
}

void DrawFrame(SDL_Surface* /*surface*/)
{
    glClearColor(0.0f, brightness, brightness, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ShowFrameRate();
}

void ResizeViewport(int width, int height)
{
    glViewport(0, 0, width, height);
}

void OnMouseHover(Sint16 xrel, Sint16 /*yrel*/)
{
    brightness = std::clamp(brightness + static_cast<float>(xrel) / 640.0f, 0.0f, 1.0f);
}
