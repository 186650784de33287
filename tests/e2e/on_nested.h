// The fixture of the end-to-end tests on a compositor nested in a virtual X
// server: a fresh session of the compositor in each setting, and the program
// under test started in it, natively or through the compositor's Xwayland.
#pragma once

#include "on_desktop.h"
#include "wayland_nested.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

struct Setting {
    const char* name;
    Compositor compositor;
    bool native; // on the compositor itself, not through Xwayland
    double scale = 1.0; // the output's
};

void PrintTo(const Setting& setting, std::ostream* out);
std::string SettingName(const testing::TestParamInfo<Setting>& info);

// Every compositor, natively and through its Xwayland.
extern const std::vector<Setting> nestedSettings;
// HiDPI laptops' panels, both ways: weston at scale 2 (it takes whole
// scales only), kwin at 1.5.
extern const std::vector<Setting> hidpiSettings;

class OnNestedCompositor : public testing::TestWithParam<Setting> {
protected:
    // Skips the test where the library under test cannot take the setting's
    // route; asserts that nothing the session started outlives it.
    void SetUp() override;
    void TearDown() override;

    // A fresh session; through Xwayland, with Xwayland answering already,
    // so that a compositor's start of it on demand (weston's), which a
    // loaded machine can take more than ten seconds over, is not taken for
    // the program's own start.
    void StartSession();
    void Launch();
    // A click at the area's centre, or the output's where the area is
    // empty, then the keys: they go to the window the user last clicked in.
    void PressInWindow(const Area& window, const std::vector<unsigned long>& keysyms);
    void ExpectQuitsCleanly();
    // Escape in the window, again as a user would while the program is
    // still there (on a loaded machine a press may end before the program
    // looks at the keyboard), then ExpectQuitsCleanly.
    void QuitWithEscape(const Area& window);
    // The CPU time the program uses over the interval.
    double CpuOver(Milliseconds interval);

    NestedSession session;
    Process program;
};
