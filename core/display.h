// Display: the SDL video surface with its OpenGL context, the run's
// settings, and the viewport. What it needs of the window system it asks
// of the platform (core/platform.h), which declares what the display gives
// platforms too (the settings, the window's mode, the viewport).
#pragma once

#include "core/platform.h"

namespace vantrel {

// Writes every setting's default: vantrel's own window. The one place a
// setting's default is written.
void SetDefaultSettings(VantrelSettings& into);

// Writes the settings the program declared over the defaults:
// vantrel_add_program generates it from the program's declaration;
// core/default_declared_settings.cpp declares nothing, for a program built
// without it.
void DeclareSettings(VantrelSettings& into);

// Opens the OpenGL window at the declared size and makes its context
// current. Returns only with screen set; ends the process when no surface
// is had.
void OpenVideoSurface();

// Whether some size meets the settings' size limits and shape; false, with
// SDL's error set to why not, otherwise (core/window_limits.cpp).
bool CheckWindowLimits();

// Hands the first size to the scene; runs once the scene is prepared.
void SetFirstViewport();

// The fullscreen switch is ToggleFullscreen (vantrel.h), which F1 calls.

} // namespace vantrel
