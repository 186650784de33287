// The watch on the window's hidden state that the classic library needs.
#include "display/desktop.h"
#include "display/display.h"

#include "fake_platform/fake_platform.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// The skeleton's own functions, which a program cannot reach.
using namespace vantrel;

namespace {

using Calls = std::vector<std::string>;
using Properties = std::map<std::string, std::vector<long>>;

const long normal = 1, iconic = 3;

fake::Script Classic(const Properties& properties = {})
{
    fake::Script script;
    script.linkedPatch = 15;
    script.properties = properties;
    return script;
}

// The activation the filter queued for the loop: its gain, or none.
std::optional<int> QueuedGain()
{
    SDL_Event event;
    if (!SDL_PollEvent(&event)) {
        return std::nullopt;
    }
    EXPECT_EQ(event.type, SDL_ACTIVEEVENT);
    EXPECT_EQ(event.active.state, SDL_APPACTIVE);
    return event.active.gain;
}

TEST(WindowState, OnTheCompatibilityLibraryNothingIsWatched)
{
    fake::Reset();
    WatchWindowState();
    EXPECT_EQ(fake::Calls(), Calls{});
}

TEST(WindowState, OnTheClassicLibraryTheFilterTakesSystemEventsOnly)
{
    fake::Reset(Classic());
    WatchWindowState();
    EXPECT_EQ(fake::Calls(), (Calls{"SDL_SetEventFilter(filter)", "SDL_EventState(13, 1)"}));
    const fake::EventFilter filter = fake::InstalledEventFilter();
    ASSERT_TRUE(filter);
    for (const SDL_Event& event : {fake::KeyDown(SDLK_F1), fake::Resize(800, 600),
                                   fake::Active(0, SDL_APPACTIVE)}) {
        EXPECT_EQ(filter(&event), 1);
    }
    // Property changes that say nothing about being shown, or on another
    // window, are dropped without a word.
    for (const SDL_Event& event : {fake::PropertyChange(fake::managedWindow, "WM_NAME"),
                                   fake::PropertyChange(fake::sdlWindow, "WM_STATE")}) {
        fake::Reset(Classic({{"WM_STATE", {iconic}}}));
        EXPECT_EQ(filter(&event), 0);
        EXPECT_EQ(QueuedGain(), std::nullopt);
    }
}

struct Change {
    const char* property; // the one the notification names
    Properties properties;
    std::optional<int> gain; // the activation queued, if any
};

TEST(WindowState, HiddenAndShownReachTheLoopOnceEach)
{
    fake::Reset(Classic());
    WatchWindowState();
    const fake::EventFilter filter = fake::InstalledEventFilter();
    ASSERT_TRUE(filter);
    const long hiddenAtom = static_cast<long>(fake::AtomNamed("_NET_WM_STATE_HIDDEN"));
    const long maximised = static_cast<long>(fake::AtomNamed("_NET_WM_STATE_MAXIMIZED_VERT"));
    const std::vector<Change> changes = {
        {"WM_STATE", {{"WM_STATE", {iconic}}}, 0},         // minimised, as ICCCM says
        {"WM_STATE", {{"WM_STATE", {iconic}}}, std::nullopt}, // told again
        {"WM_STATE", {{"WM_STATE", {normal}}, {"_NET_WM_STATE", {hiddenAtom}}}, std::nullopt},
        {"_NET_WM_STATE", {{"WM_STATE", {normal}}, {"_NET_WM_STATE", {maximised}}}, 1},
        {"_NET_WM_STATE", {{"_NET_WM_STATE", {maximised, hiddenAtom}}}, 0}, // as EWMH says
        {"_NET_WM_STATE", {{"_NET_WM_STATE", {}}}, 1},
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        const Change& change = changes[i];
        fake::Reset(Classic(change.properties));
        const SDL_Event event = fake::PropertyChange(fake::managedWindow, change.property);
        EXPECT_EQ(filter(&event), 0) << "change " << i;
        EXPECT_EQ(QueuedGain(), change.gain) << "change " << i;
    }
}

} // namespace
