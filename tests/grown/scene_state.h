// State the grown hooks share between frames and with the mouse.
#pragma once

#include <GL/glew.h>

extern float triangleTurn;  // degrees, turned by dragging
extern GLuint vertexBuffer; // made when the driver has OpenGL 1.5
extern int framesDrawn;
extern bool wireframe;       // W switches it
extern long eventsSeen;
