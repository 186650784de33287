// A small program in one file, with only the hooks it needs: a teal window that darkens as
// the pointer moves left and brightens as it moves right.
#include <vantrel/vantrel.h>

#include <GL/glew.h>

#include <algorithm>

namespace {

float brightness = 0.5f;

} // namespace

bool PrepareGl()
{
    return true;
}

void DrawFrame(SDL_Surface* /*surface*/)
{
    glClearColor(0.0f, brightness, brightness, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void ResizeViewport(int width, int height)
{
    glViewport(0, 0, width, height);
}

void OnMouseHover(Sint16 xrel, Sint16 /*yrel*/)
{
    brightness = std::clamp(brightness + static_cast<float>(xrel) / 640.0f, 0.0f, 1.0f);
}
