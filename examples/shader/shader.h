// State the shader example's hooks share, and its GL objects.
#pragma once

#include <GL/glew.h>

// The view the mouse controls: turn in radians, anticlockwise, and zoom.
extern float viewTurn;
extern float viewZoom;

// The GL objects the scene draws with; 0 until PrepareGl makes them.
extern GLuint triangleBuffer;
extern GLuint triangleProgram;

// Builds the triangle's GLSL program; on failure returns 0 with SDL's error
// text saying what went wrong.
GLuint BuildTriangleProgram();

// Frees what PrepareGl made; needs the context, so it runs before SDL ends.
void FreeGlObjects();
