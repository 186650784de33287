// The window's size limits and shape: the sizes they allow, the nearest of
// them to a size asked, and the program's calls that change them. The
// platform tells the window system and keeps them where nobody else does
// (KeepWindowLimits).
#include "core/display.h"
#include "core/platform.h"

#include <algorithm>
#include <climits>

namespace vantrel {

namespace {

// The sizes allowed along one side, in 64 bits: products of two sizes fit.
struct Span {
    long long low;
    long long high;
};

Span Allowed(int least, int most)
{
    return {std::max(least, 0), most > 0 ? most : INT_MAX};
}

// The widths whose heights at the aspect ratio the height limits allow too.
Span ShapedWidths(const VantrelSettings& limits)
{
    Span widths = Allowed(limits.minWidth, limits.maxWidth);
    const Span heights = Allowed(limits.minHeight, limits.maxHeight);
    const long long across = limits.aspectWidth;
    const long long up = limits.aspectHeight;
    widths.low = std::max(widths.low, (heights.low * across + up - 1) / up);
    widths.high = std::min(widths.high, heights.high * across / up);
    return widths;
}

// Why no size meets the limits, or null where some size does.
const char* LimitsFault(const VantrelSettings& limits)
{
    if (std::min({limits.minWidth, limits.minHeight, limits.maxWidth, limits.maxHeight}) < 0) {
        return "a size limit is negative";
    }
    if ((limits.maxWidth > 0 && limits.minWidth > limits.maxWidth) ||
        (limits.maxHeight > 0 && limits.minHeight > limits.maxHeight)) {
        return "the window's minimum size is over its maximum";
    }
    if (limits.aspectWidth < 0 || limits.aspectHeight < 0 ||
        (limits.aspectWidth == 0) != (limits.aspectHeight == 0)) {
        return "an aspect ratio is two whole numbers over 0, or 0:0 for any shape";
    }
    if (limits.aspectWidth > 0) {
        const Span widths = ShapedWidths(limits);
        if (widths.low > widths.high) {
            return "no size within the window's limits has its aspect ratio";
        }
    }
    return nullptr;
}

// The limits asked for, in force from now on where some size meets them.
bool ChangeWindowLimits(const VantrelSettings& asked)
{
    if (const char* fault = LimitsFault(asked)) {
        SDL_SetError("%s", fault);
        return false;
    }
    settings.minWidth = asked.minWidth;
    settings.minHeight = asked.minHeight;
    settings.maxWidth = asked.maxWidth;
    settings.maxHeight = asked.maxHeight;
    settings.aspectWidth = asked.aspectWidth;
    settings.aspectHeight = asked.aspectHeight;
    // Before the window opens, it opens with them.
    if (screen) {
        KeepWindowLimits();
    }
    return true;
}

} // namespace

bool WindowSizeLimited()
{
    return settings.minWidth > 0 || settings.minHeight > 0 || settings.maxWidth > 0 ||
           settings.maxHeight > 0 || settings.aspectWidth > 0;
}

void LimitWindowSize(int& width, int& height)
{
    const Span widths = Allowed(settings.minWidth, settings.maxWidth);
    const Span heights = Allowed(settings.minHeight, settings.maxHeight);
    long long w = std::clamp<long long>(width, widths.low, widths.high);
    long long h = std::clamp<long long>(height, heights.low, heights.high);
    if (settings.aspectWidth > 0 && settings.aspectHeight > 0) {
        const long long across = settings.aspectWidth;
        const long long up = settings.aspectHeight;
        // The largest of the shape inside the size asked, where the limits
        // allow it; the nearest they allow otherwise.
        const Span shaped = ShapedWidths(settings);
        w = std::clamp(std::min(w, h * across / up), shaped.low, std::max(shaped.low, shaped.high));
        h = (w * up + across / 2) / across;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
}

bool CheckWindowLimits()
{
    if (const char* fault = LimitsFault(settings)) {
        SDL_SetError("%s", fault);
        return false;
    }
    return true;
}

} // namespace vantrel

bool SetWindowSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight)
{
    VantrelSettings asked = vantrel::settings;
    asked.minWidth = minWidth;
    asked.minHeight = minHeight;
    asked.maxWidth = maxWidth;
    asked.maxHeight = maxHeight;
    return vantrel::ChangeWindowLimits(asked);
}

bool SetWindowAspectRatio(int width, int height)
{
    VantrelSettings asked = vantrel::settings;
    asked.aspectWidth = width;
    asked.aspectHeight = height;
    return vantrel::ChangeWindowLimits(asked);
}
