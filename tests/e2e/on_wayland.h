// The fixture of the end-to-end tests on a headless Wayland desktop: a
// fresh sway session, and the program under test started in it, either as
// an X client through Xwayland or natively on the compositor.
#pragma once

#include "on_desktop.h"
#include "wayland_session.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// How the program reaches the compositor in one test.
struct Route {
    const char* name;
    bool native;                 // on the compositor itself, not through Xwayland
    std::vector<EnvChange> env;  // on top of the session's own
};

void PrintTo(const Route& route, std::ostream* out);

// The two routes every check runs on. Natively, no X display is at hand.
extern const Route throughXwayland;
extern const Route natively;

// A route on an output at a HiDPI scale, as laptops' panels have them.
struct ScaledRoute {
    const char* name;
    Route route;
    double scale;
};

void PrintTo(const ScaledRoute& scaled, std::ostream* out);
std::string ScaledRouteName(const testing::TestParamInfo<ScaledRoute>& info);

// Scales 2 and 1.5, natively and through Xwayland.
extern const std::vector<ScaledRoute> hidpiRoutes;

class InWaylandSession : public testing::Test {
protected:
    // Starts the session for the program on `route`, its output of
    // `outputSize` pixels at `scale`; skips the test where the library under
    // test cannot take that route.
    void Begin(const Route& route, double scale = 1.0,
               const std::string& outputSize = "1280x720");
    void TearDown() override;

    // Starts the program in the session on the test's route, with `env` on top.
    void Launch(const std::vector<EnvChange>& env = {});
    // Waits for the compositor to show the program's window; not found if none.
    WaylandWindow AwaitWindow();
    bool WindowAllBlack();
    // Launches the program and expects `shows` of its window, of the window
    // resized by sway to `width` x `height` points, and of the output once
    // F1 made it fullscreen; then quits with Escape.
    void ExpectShownWindowedResizedAndFullscreen(
        const std::function<testing::AssertionResult(const WaylandWindow&)>& shows, int width,
        int height);
    void ExpectQuitsCleanly();
    // Escape, once, then ExpectQuitsCleanly.
    void QuitWithEscape();

    Route route;
    WaylandSession session;
    Process program;
};

class OnWayland : public InWaylandSession, public testing::WithParamInterface<Route> {
protected:
    void SetUp() override { Begin(GetParam()); }
};
