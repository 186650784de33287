// The shader example natively on a Wayland compositor, where no GLX display
// is at hand: GLEW still finds the context's entry points, so the triangle
// is drawn rather than "Can't init GL" shown.
#include "on_wayland.h"

namespace {

class ShaderOnWayland : public InWaylandSession {
protected:
    void SetUp() override { Begin(natively); }
};

TEST_F(ShaderOnWayland, DrawsItsTriangle)
{
    Launch();
    const WaylandWindow window = AwaitWindow();
    ASSERT_TRUE(window.found) << "no window; the program said: " << ReadFile(program.outputPath);
    EXPECT_TRUE(WaitUntil([&] { return !WindowAllBlack(); }, changeBound))
        << "the window shows nothing but black";
    TypeKey(session, "Escape");
    ExpectQuitsCleanly();
}

} // namespace
