// State the square's hooks share: the mouse turns what the scene draws.
#pragma once

// How far the square is turned, in degrees, anticlockwise.
extern float squareTurn;
