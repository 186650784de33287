// The tests' own C program: what it asks for before the window opens and
// at run time is what it gets, the keys and the close it takes reach it
// alone, F1 held in a program that takes text switches once, with no
// key-down after its key-up, and the key repeat the program chose holds.
#include "on_desktop.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <array>
#include <csignal>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

// How many lines of the output begin with `start`.
int CountLines(const std::string& output, const std::string& start)
{
    int count = 0;
    for (size_t at = output.find(start); at != std::string::npos; at = output.find(start, at + 1)) {
        count += at == 0 || output[at - 1] == '\n';
    }
    return count;
}

// A close ends the program with status 0, as it does where the program
// does not take it.
void ExpectEndsOnAClose(Desktop& desktop, Process& program, Window window)
{
    AskToClose(desktop, window);
    ASSERT_TRUE(WaitForExit(program, exitBound)) << "the program did not end";
    EXPECT_EQ(program.status, 0);
}

// The first `count` 32-bit values of the window's property `name`, as
// many as it has.
std::vector<long> PropertyValues(Desktop& desktop, Window window, const char* name, long count)
{
    Atom type = None;
    int format = 0;
    unsigned long got = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(desktop.x, window, XInternAtom(desktop.x, name, False), 0, count, False,
                       AnyPropertyType, &type, &format, &got, &left, &data);
    std::vector<long> values;
    if (data && format == 32) {
        values.resize(got);
        memcpy(values.data(), data, got * sizeof(long));
    }
    if (data) {
        XFree(data);
    }
    return values;
}

// The icon set in PrepareWindow, 16 pixels square, as a window manager
// finds it: EWMH's property (SDL2's), or the ICCCM hints' pixmap (the
// classic library's). Either library may set an icon of its own.
bool HasItsIcon(Desktop& desktop, Window window)
{
    const std::vector<long> icon = PropertyValues(desktop, window, "_NET_WM_ICON", 2);
    std::array<long, 2> size = {};
    if (icon.size() == 2) {
        size = {icon[0], icon[1]};
    }
    XWMHints* hints = XGetWMHints(desktop.x, window);
    if (hints && (hints->flags & IconPixmapHint)) {
        Window root = 0;
        int x = 0;
        int y = 0;
        unsigned width = 0;
        unsigned height = 0;
        unsigned border = 0;
        unsigned depth = 0;
        XGetGeometry(desktop.x, hints->icon_pixmap, &root, &x, &y, &width, &height, &border,
                     &depth);
        size = {size[0] ? size[0] : width, size[1] ? size[1] : height};
    }
    if (hints) {
        XFree(hints);
    }
    return size[0] == 16 && size[1] == 16;
}

TEST_F(OnDesktop, GetsTheIconStencilAndSwapIntervalItAskedFor)
{
    Launch();
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(HasItsIcon(desktop, window));
    EXPECT_TRUE(WaitUntil([&] { return CountLines(ReadFile(program.outputPath), "drawable") == 1; },
                          changeBound));
    const std::string output = ReadFile(program.outputPath);
    EXPECT_NE(output.find("stencil 8\n"), std::string::npos) << output;
    // Where the driver has swap control (Xvfb's GLX has none) the interval
    // obtained is the one asked for, and SDL reports it too.
    int obtained = -2;
    int reported = -2;
    const size_t swap = output.find("swap interval ");
    ASSERT_NE(swap, std::string::npos) << output;
    ASSERT_EQ(sscanf(output.c_str() + swap, "swap interval %d, SDL says %d", &obtained, &reported),
              2);
    if (obtained >= 0) {
        EXPECT_EQ(obtained, 1);
        EXPECT_EQ(reported, obtained);
    }
    EXPECT_NE(output.find("drawable 640x480\n"), std::string::npos) << output;
    ExpectEndsOnAClose(desktop, program, window);
}

// Stereo is asked for first, and mono where the driver has none: the
// multisampling asked for holds either way.
TEST_F(OnDesktop, KeepsItsMultisamplingWhereStereoIsRefused)
{
    Launch({"-samples", "4"});
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(WaitUntil([&] { return CountLines(ReadFile(program.outputPath), "drawable") == 1; },
                          changeBound));
    const std::string output = ReadFile(program.outputPath);
    EXPECT_NE(output.find("samples 4\n"), std::string::npos) << output;
    ExpectEndsOnAClose(desktop, program, window);
}

TEST_F(OnDesktop, HoldingF1WithTextTakenSwitchesOnceAndRepeatsNothingAfterItsKeyUp)
{
    Launch();
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    Focus(window);
    // Held past the repeat's delay, and on a loaded machine until the switch
    // shows: once fullscreen, the window stays so.
    SetKey(desktop, XK_F1, true);
    Flush(desktop);
    const auto pressed = std::chrono::steady_clock::now();
    const auto heldEnough = pressed + Milliseconds(900);
    bool covered = false;
    bool uncoveredAgain = false;
    bool coveredBefore = false;
    std::string seen; // when it changed, for a failure's message
    for (auto now = pressed; now < heldEnough || (!covered && now < pressed + changeBound);
         now = std::chrono::steady_clock::now()) {
        const bool coversNow = CoversTheScreen();
        if (coversNow != coveredBefore) {
            seen += std::to_string(std::chrono::duration_cast<Milliseconds>(now - pressed).count()) +
                    (coversNow ? " ms: covers the screen\n" : " ms: uncovered\n");
            coveredBefore = coversNow;
        }
        uncoveredAgain = uncoveredAgain || (covered && !coversNow);
        covered = covered || coversNow;
        std::this_thread::sleep_for(Milliseconds(30));
    }
    SetKey(desktop, XK_F1, false);
    Flush(desktop);
    std::this_thread::sleep_for(Milliseconds(1500));
    const std::string output = ReadFile(program.outputPath);
    EXPECT_TRUE(covered && CoversTheScreen()) << "F1 did not switch to fullscreen:\n"
                                              << seen << output;
    EXPECT_FALSE(uncoveredAgain) << "the window switched more than once:\n" << seen << output;
    const size_t up = output.rfind("up 282\n");
    ASSERT_NE(up, std::string::npos) << output;
    EXPECT_EQ(output.find("down 282", up), std::string::npos) << "F1 repeated after its key-up:\n"
                                                              << output;
    PressKey(desktop, XK_Escape);
    ASSERT_TRUE(WaitForExit(program, exitBound)) << "the program did not end";
    EXPECT_EQ(program.status, 0);
}

// The drawable's size asked at any moment is the one the viewport last
// got: after a resize, and fullscreen (where the classic library keeps the
// drawable at its size, centred).
TEST_F(OnDesktop, TheDrawablesSizeIsTheViewportsAtAnyMoment)
{
    Launch();
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    Focus(window);
    const auto lastViewport = [&] {
        const std::string output = ReadFile(program.outputPath);
        const size_t at = output.rfind("viewport ");
        // The window shows before its first viewport is printed.
        return at == std::string::npos ? std::string()
                                       : output.substr(at + 9, output.find('\n', at) - at - 9);
    };
    const auto drawableIs = [&](const std::string& size) {
        PressKey(desktop, XK_d);
        return WaitUntil(
            [&] { return ReadFile(program.outputPath).rfind("drawable now " + size + "\n") !=
                         std::string::npos; },
            changeBound);
    };
    // Resized once it runs: before, the window's own first placement may
    // still come after (under wine, SDL's on Windows does).
    ASSERT_TRUE(WaitUntil([&] { return CountLines(ReadFile(program.outputPath), "drawable") == 1; },
                          changeBound));
    Resize(desktop, window, 800, 500);
    ASSERT_TRUE(WaitUntil([&] { return lastViewport() == "800x500"; }, changeBound))
        << ReadFile(program.outputPath);
    EXPECT_TRUE(drawableIs("800x500")) << ReadFile(program.outputPath);
    PressKey(desktop, XK_F1);
    ASSERT_TRUE(WaitUntil([&] { return CoversTheScreen(); }, changeBound));
    std::this_thread::sleep_for(Milliseconds(300)); // the viewport follows
    EXPECT_TRUE(drawableIs(lastViewport())) << ReadFile(program.outputPath);
    PressKey(desktop, XK_Escape);
    ASSERT_TRUE(WaitForExit(program, exitBound)) << "the program did not end";
    EXPECT_EQ(program.status, 0);
}

TEST_F(OnDesktop, EscapeAndTheCloseTakenReachTheProgramAlone)
{
    Launch({"-takes"});
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    Focus(window);
    PressKey(desktop, XK_Escape);
    AskToClose(desktop, window);
    EXPECT_TRUE(WaitUntil([&] { return CountLines(ReadFile(program.outputPath), "quit") == 1; },
                          changeBound));
    EXPECT_FALSE(WaitForExit(program, Milliseconds(500))) << ReadFile(program.outputPath);
    EXPECT_EQ(CountLines(ReadFile(program.outputPath), "down 27"), 1);
    PressKey(desktop, XK_q); // the program's own quit
    ASSERT_TRUE(WaitForExit(program, exitBound)) << "the program did not end";
    EXPECT_EQ(program.status, 0);
}

} // namespace

namespace {

// The Motif hints' decorations, which both libraries clear for a window
// without a frame (SDL_NOFRAME); -1 where the window has none.
long MotifDecorations(Desktop& desktop, Window window)
{
    const std::vector<long> hints = PropertyValues(desktop, window, "_MOTIF_WM_HINTS", 5);
    return hints.size() >= 3 && (hints[0] & 2) ? hints[2] : -1; // MWM_HINTS_DECORATIONS
}

// Settings changed from the command line before the window opens: it opens
// fullscreen, or without a frame.
TEST_F(OnDesktop, OpensFullscreenWhenItsOptionSaysSo)
{
    Launch({"-fullscreen"});
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(WaitUntil([&] { return CoversTheScreen(); }, changeBound));
    EXPECT_NE(MotifDecorations(desktop, window), 0);
    ExpectEndsOnAClose(desktop, program, window);
}

TEST_F(OnDesktop, OpensWithoutAFrameWhenItsOptionSaysSo)
{
    Launch({"-noframe"});
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(MotifDecorations(desktop, window), 0);
    EXPECT_FALSE(CoversTheScreen());
    ExpectEndsOnAClose(desktop, program, window);
}

// SDL makes a quit of SIGTERM as of a close: where the program takes the
// close, the signal still ends it. Sent once StartApp has returned: the
// window shows before its start has ended, and a signal taken while the
// window opens ends the start at once, with no StartApp and so no quit.
TEST_F(OnDesktop, SigtermEndsAProgramThatTakesTheClose)
{
    Launch({"-takes"});
    ASSERT_TRUE(AwaitWindow());
    ASSERT_TRUE(WaitUntil([&] { return CountLines(ReadFile(program.outputPath), "drawable") == 1; },
                          changeBound))
        << "StartApp did not return:\n" << ReadFile(program.outputPath);
    SignalProcess(program.pid, SIGTERM);
    ASSERT_TRUE(WaitForExit(program, exitBound)) << "the program did not end";
    EXPECT_EQ(program.status, 0);
    EXPECT_EQ(CountLines(ReadFile(program.outputPath), "quit"), 1);
}

} // namespace

namespace {

// Held keys repeat as the program chose: the skeleton's repeat, or none
// where StartApp turned it off, at the start and after a resize, F1 and
// F1 again, which set the video mode anew on the classic library.
struct Repeat {
    const char* name;
    std::vector<std::string> arguments;
    bool repeats;
};

void PrintTo(const Repeat& r, std::ostream* out)
{
    *out << r.name;
}

class KeyRepeat : public OnDesktop, public testing::WithParamInterface<Repeat> {
protected:
    // The key-downs a press of `a` held past the repeat's delay made.
    int DownsOfAHeldKey()
    {
        const std::string before = ReadFile(program.outputPath);
        SetKey(desktop, XK_a, true);
        Flush(desktop);
        std::this_thread::sleep_for(Milliseconds(1000));
        SetKey(desktop, XK_a, false);
        Flush(desktop);
        const int ups = CountLines(before, "up 97") + 1;
        EXPECT_TRUE(WaitUntil(
            [&] { return CountLines(ReadFile(program.outputPath), "up 97") == ups; },
            changeBound));
        return CountLines(ReadFile(program.outputPath), "down 97") - CountLines(before, "down 97");
    }

    void ExpectRepeatsAsChosen(const char* when)
    {
        const int downs = DownsOfAHeldKey();
        if (GetParam().repeats) {
            EXPECT_GT(downs, 1) << "a held key did not repeat " << when;
        } else {
            EXPECT_EQ(downs, 1) << "a held key repeated " << when;
        }
    }
};

TEST_P(KeyRepeat, HoldsThroughAResizeAndFullscreen)
{
    Launch(GetParam().arguments);
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(WaitUntil([&] { return CountLines(ReadFile(program.outputPath), "drawable") == 1; },
                          changeBound))
        << "StartApp did not return:\n" << ReadFile(program.outputPath);
    Focus(window);
    ExpectRepeatsAsChosen("at the start");
    Resize(desktop, window, 800, 500);
    ASSERT_TRUE(WaitUntil(
        [&] { return ReadFile(program.outputPath).find("viewport 800x500") != std::string::npos; },
        changeBound));
    ExpectRepeatsAsChosen("after a resize");
    PressKey(desktop, XK_F1);
    ASSERT_TRUE(WaitUntil([&] { return CoversTheScreen(); }, changeBound));
    ExpectRepeatsAsChosen("in fullscreen");
    PressKey(desktop, XK_F1);
    ASSERT_TRUE(WaitUntil([&] { return !CoversTheScreen(); }, changeBound));
    ExpectRepeatsAsChosen("back from fullscreen");
    PressKey(desktop, XK_Escape);
    ASSERT_TRUE(WaitForExit(program, exitBound)) << "the program did not end";
    EXPECT_EQ(program.status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    OnDesktop, KeyRepeat,
    testing::Values(Repeat{"TheSkeletons", {}, true},
                    Repeat{"TurnedOffInStartApp", {"-norepeat"}, false}),
    [](const testing::TestParamInfo<Repeat>& info) { return info.param.name; });

} // namespace
