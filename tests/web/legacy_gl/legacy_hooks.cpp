// A program of the web tests' own that draws with OpenGL 1.1's fixed
// pipeline (LEGACY_GL): a square filling the middle half of the window, on
// dark blue, drawn as its first argument says. Amber: "plain" (the colour
// set before glBegin, vertices alone inside), "every" (a colour for every
// vertex); lit, grey: "lit" (a normal for every vertex). Then the ways of
// GL 1.1 programs that Emscripten's emulation of it gets wrong: "polygon"
// (GL_POLYGON), "normal" (one glNormal3f inside glBegin, before the first
// vertex), "colour" (one glColor3f there) and "litoutside" (lit, its one
// normal before glBegin).
#include <vantrel/vantrel.h>

#include <GL/gl.h>

#include <cstring>
#include <utility>

namespace {

const char* way = "plain";

bool Drawn(const char* as)
{
    return std::strcmp(way, as) == 0;
}

void Corners(bool colourEach, bool normalEach)
{
    for (const auto& corner : {std::make_pair(-0.5f, -0.5f), std::make_pair(0.5f, -0.5f),
                               std::make_pair(0.5f, 0.5f), std::make_pair(-0.5f, 0.5f)}) {
        if (colourEach) {
            glColor3f(1.0f, 0.6f, 0.1f);
        }
        if (normalEach) {
            glNormal3f(0.0f, 0.0f, 1.0f);
        }
        glVertex2f(corner.first, corner.second);
    }
}

} // namespace

bool PrepareGl()
{
    glClearColor(0.05f, 0.1f, 0.3f, 1.0f);
    if (programArgc > 1) {
        way = programArgv[1];
    }
    if (Drawn("lit") || Drawn("litoutside")) {
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
    }
    return true;
}

void ResizeViewport(int width, int height)
{
    glViewport(0, 0, width, height);
}

void DrawFrame(SDL_Surface* /*surface*/)
{
    glClear(GL_COLOR_BUFFER_BIT);
    if (!Drawn("colour")) {
        glColor3f(1.0f, 0.6f, 0.1f);
    }
    if (Drawn("litoutside")) {
        glNormal3f(0.0f, 0.0f, 1.0f);
    }
    glBegin(Drawn("polygon") ? GL_POLYGON : GL_QUADS);
    if (Drawn("colour")) {
        glColor3f(1.0f, 0.6f, 0.1f);
    }
    if (Drawn("normal")) {
        glNormal3f(0.0f, 0.0f, 1.0f);
    }
    Corners(Drawn("every"), Drawn("lit"));
    glEnd();
}
