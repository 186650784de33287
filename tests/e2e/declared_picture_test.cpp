// The program's own picture as declared with it (PICTURE of
// vantrel_add_e2e_tests, --picture here): each check a colour at a point,
// at the first size or after a resize to another. The same declaration is
// checked on the program's page in a web build.
#include "on_desktop.h"
#include "picture_checks.h"

#include <X11/keysym.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

namespace {

// "[WxH] X,Y R,G,B[~T]": the size (the first one unless given), the point
// in pixels from the top left or in percent of the width and height, the
// colour and how far each channel may be from it.
struct PictureCheck {
    int width = 0, height = 0;
    int x = 0, y = 0;
    Rgb colour = {};
    int tolerance = 8;
};

int Coordinate(const std::string& number, bool percent, int size)
{
    const int value = std::stoi(number);
    return std::clamp(percent ? value * size / 100 : value, 0, size - 1);
}

std::optional<PictureCheck> ParsePictureCheck(const std::string& declared)
{
    static const std::regex form(
        R"(^(?:([0-9]+)x([0-9]+) )?([0-9]+)(%?),([0-9]+)(%?) ([0-9]+),([0-9]+),([0-9]+)(?:~([0-9]+))?$)");
    std::smatch part;
    if (!std::regex_match(declared, part, form)) {
        return std::nullopt;
    }
    PictureCheck check;
    check.width = part[1].matched ? std::stoi(part[1]) : firstWidth;
    check.height = part[2].matched ? std::stoi(part[2]) : firstHeight;
    check.x = Coordinate(part[3], part[4].length() > 0, check.width);
    check.y = Coordinate(part[5], part[6].length() > 0, check.height);
    check.colour = {std::stoi(part[7]), std::stoi(part[8]), std::stoi(part[9])};
    if (part[10].matched) {
        check.tolerance = std::stoi(part[10]);
    }
    return check;
}

TEST_F(OnDesktop, ShowsTheDeclaredPicture)
{
    if (declaredPicture.empty()) {
        GTEST_SKIP() << "the program declares no picture (PICTURE)";
    }
    Launch();
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    int width = firstWidth;
    int height = firstHeight;
    for (const std::string& declared : declaredPicture) {
        const std::optional<PictureCheck> check = ParsePictureCheck(declared);
        ASSERT_TRUE(check) << "the picture check \"" << declared << "\" is not [WxH] X,Y R,G,B[~T]";
        if (check->width != width || check->height != height) {
            width = check->width;
            height = check->height;
            Resize(desktop, window, width, height);
        }
        std::string seen = "no picture";
        EXPECT_TRUE(WaitUntil([&] {
            const Picture picture = Capture(desktop, window);
            if (picture.width != width || picture.height != height) {
                seen = "a " + std::to_string(picture.width) + "x" + std::to_string(picture.height) +
                       " window";
                return false;
            }
            const unsigned long pixel = picture.At(check->x, check->y);
            std::ostringstream colour;
            colour << ToRgb(pixel);
            seen = colour.str();
            return Near(pixel, check->colour, check->tolerance);
        }, changeBound)) << "\"" << declared << "\": at " << width << "x" << height
                         << " the pixel at " << check->x << "," << check->y << " is " << seen;
    }
    Focus(window);
    PressKey(desktop, XK_Escape);
    ExpectQuitsCleanly();
}

} // namespace
