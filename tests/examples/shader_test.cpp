// The shader example: a triangle blended from red, green and blue, drawn by
// a GLSL program, keeping its proportions at every aspect, turned by a drag
// and zoomed by the wheel; without OpenGL 2.0 it says so and ends.
#include "on_desktop.h"
#include "picture_checks.h"
#include "shader_checks.h"

#include <X11/keysym.h>

#include <utility>

namespace {

class Shader : public OnDesktop {
protected:
    testing::AssertionResult ShowsTheTriangle(Window window, const Expected& expected)
    {
        return ::ShowsTheTriangle([&] { return Capture(desktop, window); }, expected);
    }

    void Quit(Window window)
    {
        Focus(window);
        PressKey(desktop, XK_Escape);
        ExpectQuitsCleanly();
    }
};

TEST_F(Shader, KeepsItsProportionsAtEveryAspect)
{
    Launch();
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(ShowsTheTriangle(window, {640, 480, 1.0}));
    for (const auto& size : {std::make_pair(800, 400), std::make_pair(300, 600)}) {
        Resize(desktop, window, size.first, size.second);
        EXPECT_TRUE(ShowsTheTriangle(window, {size.first, size.second, 1.0}));
    }
    Quit(window);
}

TEST_F(Shader, TheWheelZoomsAndADragTurns)
{
    Launch();
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(ShowsTheTriangle(window, {640, 480, 1.0}));

    TurnWheel(desktop, window, 4);
    EXPECT_TRUE(ShowsTheTriangle(window, {640, 480, 1.25})) << "after the wheel turned up";
    TurnWheel(desktop, window, 5);
    TurnWheel(desktop, window, 5);
    EXPECT_TRUE(ShowsTheTriangle(window, {640, 480, 0.8})) << "after the wheel turned down twice";

    const Picture before = Capture(desktop, window);
    DragFromCentre(desktop, window, 60);
    int changed = 0;
    EXPECT_TRUE(WaitUntil([&] {
        const Picture after = Capture(desktop, window);
        changed = 0;
        for (size_t i = 0; i < after.pixels.size() && i < before.pixels.size(); ++i) {
            changed += after.pixels[i] != before.pixels[i];
        }
        return changed > 5000;
    }, changeBound)) << "the drag changed " << changed << " pixels";
    Quit(window);
}

TEST_F(Shader, WithoutOpenGl20SaysWhatIsMissing)
{
    // Mesa's driver then reports OpenGL 1.4, without GLSL.
    Launch({}, {{"MESA_GL_VERSION_OVERRIDE", "1.4"}});
    ExpectFailsWithOneLine(
        "Can't init GL: vertex buffers and GLSL need OpenGL 2.0, and this driver offers OpenGL 1.4");
}

} // namespace
