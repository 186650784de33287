// The watch on the window's hidden state that the classic library needs.
#include "platform/linux/linux.h"
#include "core/display.h"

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

// The activation the watch queued for the loop: its gain, or none.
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

// SDL's one event filter, and whether SDL hands on system events, are the
// program's: the watch takes neither.
TEST(WindowState, OnTheClassicLibraryOnlyXlibsEventsAreWatched)
{
    fake::Reset(Classic({{"WM_STATE", {iconic}}}));
    WatchWindowState();
    EXPECT_EQ(fake::Calls(), Calls{"XESetWireToEvent(28)"}); // PropertyNotify
    // Property changes that say nothing about being shown are dropped
    // without a word, and cost no request.
    fake::PropertyChangeFromServer(fake::managedWindow, "WM_NAME");
    NoticeWindowStateChange();
    EXPECT_EQ(fake::Calls(), Calls{"XESetWireToEvent(28)"});
    EXPECT_EQ(QueuedGain(), std::nullopt);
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
        fake::PropertyChangeFromServer(fake::managedWindow, change.property);
        // Nothing is read while Xlib holds the display, nor twice for one
        // change.
        EXPECT_EQ(QueuedGain(), std::nullopt) << "change " << i;
        NoticeWindowStateChange();
        EXPECT_EQ(QueuedGain(), change.gain) << "change " << i;
        NoticeWindowStateChange();
        EXPECT_EQ(QueuedGain(), std::nullopt) << "change " << i;
    }
}

// A program's own filter, installed at any time, changes nothing: the
// watch never needed it.
TEST(WindowState, AProgramsOwnFilterLeavesTheWatch)
{
    fake::Reset(Classic({{"WM_STATE", {normal}}}));
    WatchWindowState();
    SDL_SetEventFilter([](const SDL_Event*) { return 1; });
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    fake::Reset(Classic({{"WM_STATE", {iconic}}}));
    fake::PropertyChangeFromServer(fake::managedWindow, "WM_STATE");
    NoticeWindowStateChange();
    EXPECT_EQ(QueuedGain(), 0);
    fake::Reset(Classic({{"WM_STATE", {normal}}}));
    fake::PropertyChangeFromServer(fake::managedWindow, "WM_STATE");
    NoticeWindowStateChange();
    EXPECT_EQ(QueuedGain(), 1);
}

} // namespace
