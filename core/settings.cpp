// The settings of this run: the defaults, then as declared with the
// program; its ConfigureProgram may still change them (core/main.cpp).
#include "core/display.h"

namespace vantrel {

void SetDefaultSettings(VantrelSettings& into)
{
    into = VantrelSettings{};
    into.caption = nullptr; // the program's name
    into.width = 640;
    into.height = 480;
    into.minWidth = into.minHeight = 0; // any size, any shape
    into.maxWidth = into.maxHeight = 0;
    into.aspectWidth = into.aspectHeight = 0;
    into.depthBits = 16;
    into.swapInterval = 0; // as fast as the driver presents
    into.stereo = true;    // then mono where refused
}

namespace {

VantrelSettings DeclaredSettings() noexcept
{
    VantrelSettings declared;
    SetDefaultSettings(declared);
    DeclareSettings(declared);
    return declared;
}

} // namespace

// Before main, so that every part of the skeleton sees the declared
// settings from the start; DeclareSettings writes constants alone.
VantrelSettings settings = DeclaredSettings();

} // namespace vantrel

const char* windowCaption = nullptr;
