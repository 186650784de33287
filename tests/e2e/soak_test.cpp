// Long runs and floods of input: the program keeps running, its memory
// stays flat, and it still quits cleanly at the end.
#include "client_events.h"
#include "on_desktop.h"

#include <X11/keysym.h>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <random>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// What takes time after Escape is the end itself: SDL's and Mesa's threads
// joined at exit, each waiting its turn for a core on a loaded machine.
// Measured with the whole suite at twice as many jobs as cores beside, 69
// runs on both libraries: median 0.27 s, 90th percentile 0.87 s, slowest
// 1.77 s (and 1.69 s once at six times the cores). A program that ignores
// Escape, or hangs as it ends, fails 4 s, over twice the slowest.
const Milliseconds quitBound(4000);

// Every kind of key but Escape, which would end the run, and F1, which has
// its own part. Each is pressed alone: chords could be window manager
// shortcuts (Alt+F4 closes the window).
const unsigned long keys[] = {
    XK_a, XK_z, XK_q, XK_0, XK_9, XK_space, XK_Return, XK_Tab, XK_BackSpace, XK_Delete,
    XK_Left, XK_Right, XK_Up, XK_Down, XK_Home, XK_End, XK_Page_Up, XK_Page_Down,
    XK_F2, XK_F5, XK_F10, XK_F12, XK_Shift_L, XK_Control_R, XK_Alt_L, XK_Super_L,
    XK_Caps_Lock, XK_Num_Lock, XK_KP_5, XK_KP_Enter, XK_minus, XK_slash, XK_Insert, XK_Menu,
};

class Soak : public OnDesktop {
protected:
    // The window's area, or none while the window is not shown.
    Area Shown()
    {
        const Geometry geometry = WindowGeometry(desktop, window);
        return geometry.viewable ? ScreenArea(desktop, window) : Area();
    }

    int Random(int low, int high)
    {
        return std::uniform_int_distribution<int>(low, high)(random);
    }

    // Keeps the pointer inside the window, so that no press lands on the
    // window manager's frame or the desktop behind.
    void MoveInside(const Area& area)
    {
        MovePointer(desktop, area.x + Random(0, area.width - 1), area.y + Random(0, area.height - 1));
        ++sent;
    }

    void Drag(unsigned buttons)
    {
        const Area area = Shown();
        if (area.width <= 0) {
            return;
        }
        MoveInside(area);
        for (unsigned button = 1; button <= 3; ++button) {
            if (buttons & (1u << (button - 1))) {
                SetButton(desktop, button, true);
                ++sent;
            }
        }
        for (int i = 0; i < 20; ++i) {
            MoveInside(area);
        }
        for (unsigned button = 1; button <= 3; ++button) {
            if (buttons & (1u << (button - 1))) {
                SetButton(desktop, button, false);
                ++sent;
            }
        }
    }

    void Clicks()
    {
        const Area area = Shown();
        if (area.width <= 0) {
            return;
        }
        for (int i = 0; i < 10; ++i) {
            MoveInside(area);
            const unsigned button = static_cast<unsigned>(Random(1, 5)); // 4 and 5: the wheel
            SetButton(desktop, button, true);
            SetButton(desktop, button, false);
            sent += 2;
        }
    }

    void Keys()
    {
        for (int i = 0; i < 10; ++i) {
            const unsigned long key = keys[Random(0, std::size(keys) - 1)];
            SetKey(desktop, key, true);
            SetKey(desktop, key, false);
            sent += 2;
        }
    }

    void HoldF1()
    {
        Activate(desktop, window);
        PressKey(desktop, XK_F1, Milliseconds(Random(550, 800))); // through the key repeat
        sent += 2;
    }

    void ResizeAnyhow()
    {
        Resize(desktop, window, Random(1, desktop.width + 400), Random(1, desktop.height + 300));
        ++sent;
    }

    void MinimiseAndRestore()
    {
        Iconify(desktop, window);
        WaitUntil([&] { return WindowState(desktop, window) == iconicState; }, Milliseconds(2000));
        Keys();
        Flush(desktop);
        std::this_thread::sleep_for(Milliseconds(Random(50, 400)));
        Activate(desktop, window);
        WaitUntil([&] { return WindowState(desktop, window) == normalState; }, Milliseconds(2000));
        sent += 2;
    }

    // A program that falls behind a flood (on a loaded machine, while it
    // switches mode, say) keeps the memory its event queues grew to, SDL's
    // and Xlib's, for their next backlog: measured, some 0.5 kB an event,
    // 4 MB after one of 8,000 on the SDL2-based library, and nothing more
    // for any smaller one after. The run starts with a backlog of more
    // input than it sends in all, taken while the program is stopped, so
    // that the queues are as large as the run can make them before memory
    // is first measured.
    void FallBehindTheLargestBacklog()
    {
        const Area area = Shown();
        ASSERT_GT(area.width, 0);
        SignalProcess(program.pid, SIGSTOP);
        for (int i = 0; i < 25000; ++i) {
            MoveInside(area);
        }
        Flush(desktop);
        SignalProcess(program.pid, SIGCONT);
    }

    // Windowed, 640x480 and shown, so that memory is measured alike each time.
    void Settle()
    {
        Activate(desktop, window);
        ASSERT_TRUE(WaitUntil([&] { return WindowState(desktop, window) == normalState; },
                              changeBound))
            << "state " << WindowState(desktop, window) << ", window " << window << ", now "
            << FindWindowOfProcess(desktop, program.pid) << ", viewable "
            << WindowGeometry(desktop, window).viewable;
        // Fullscreen, or only resized past the screen? Both cover it. Ask for
        // 640x480 and look again; a program still covering the screen then
        // is in fullscreen, and F1 brings it back. On a busy machine a resize
        // can lag, so this goes round until it holds.
        const auto windowed = [&] {
            const Geometry geometry = WindowGeometry(desktop, window);
            return geometry.viewable && geometry.width == 640 && geometry.height == 480 &&
                   !CoversTheScreen();
        };
        bool settled = false;
        for (int attempt = 0; attempt < 6 && !settled; ++attempt) {
            Resize(desktop, window, 640, 480);
            settled = WaitUntil(windowed, Milliseconds(3000));
            if (!settled && CoversTheScreen()) {
                Focus(window);
                PressKey(desktop, XK_F1);
            }
        }
        ASSERT_TRUE(settled) << "the program is not back in its 640x480 window; window "
                             << WindowGeometry(desktop, window).width << "x"
                             << WindowGeometry(desktop, window).height;
        ASSERT_TRUE(WaitUntil([&] { return AllBlack(desktop, window); }, changeBound));
        std::this_thread::sleep_for(Milliseconds(500)); // a few hundred frames
    }

    // Presses Escape and holds it until the program ends, as long as `bound`.
    Milliseconds QuitWithEscape(Milliseconds bound)
    {
        Focus(window);
        const auto pressed = Clock::now();
        SetKey(desktop, XK_Escape, true);
        Flush(desktop);
        WaitForExit(program, bound);
        SetKey(desktop, XK_Escape, false);
        Flush(desktop);
        return std::chrono::duration_cast<Milliseconds>(Clock::now() - pressed);
    }

    Window window = 0;
    std::mt19937 random{20261220};
    long sent = 0;
};

TEST_F(Soak, SixtySecondsOfMixedInput)
{
    // Every resize frees window-sized buffers, and glibc then raises its
    // mmap threshold past them: later ones come from the heap, which keeps
    // its high-water mark (measured: up to 8 % on the SDL2-based library,
    // levelling off). A fixed threshold makes the resident size follow live
    // memory, so that what the check below sees is a leak, not the heap.
    Launch({}, {{"MALLOC_MMAP_THRESHOLD_", "131072"}});
    window = AwaitWindow();
    ASSERT_TRUE(window);
    Focus(window);
    // The bound below is a share of the program's own size, not of its
    // queues'. Under AddressSanitizer, which makes no such check, the
    // backlog would only swell its quarantine and its leak scan at the end.
    const long unqueued = ResidentKilobytes(program.pid);
    if (leakSuppressions.empty()) {
        FallBehindTheLargestBacklog();
        ASSERT_FALSE(HasFatalFailure());
    }

    const auto start = Clock::now();
    const auto elapsed = [&] { return Clock::now() - start; };
    long at10 = -1, at60 = -1, lowest = 1L << 40, highest = 0;
    while (elapsed() < std::chrono::seconds(60)) {
        switch (Random(0, 19)) {
        case 0: HoldF1(); break;
        case 1: ResizeAnyhow(); break;
        case 2: MinimiseAndRestore(); break;
        case 3: case 4: Drag(1); break;        // left button
        case 5: Drag(2); break;                // middle
        case 6: Drag(4); break;                // right
        case 7: Drag(1 | 4); break;            // left and right
        case 8: case 9: case 10: Clicks(); break;
        case 11: case 12: case 13: Keys(); break;
        default: Drag(0); break;               // no button
        }
        Flush(desktop);
        ASSERT_TRUE(Running(program)) << "the program ended after " << sent << " events";
        const long resident = ResidentKilobytes(program.pid);
        if (elapsed() >= std::chrono::seconds(10)) {
            lowest = std::min(lowest, resident);
            highest = std::max(highest, resident);
            if (at10 < 0) {
                Settle();
                ASSERT_FALSE(HasFatalFailure());
                at10 = ResidentKilobytes(program.pid);
            }
        }
    }
    Settle();
    ASSERT_FALSE(HasFatalFailure());
    at60 = ResidentKilobytes(program.pid);
    // Waited for longer than the bound, so that a failure tells a program
    // deaf to Escape from one slow to end on a loaded machine.
    const Milliseconds toExit = QuitWithEscape(exitBound);

    std::cout << "events sent: " << sent << "; resident kB before the backlog: " << unqueued
              << ", at 10 s: " << at10 << ", at 60 s: "
              << at60 << " (from " << lowest << " to " << highest << " in between); exit "
              << toExit.count() << " ms after Escape" << std::endl;
    // Under AddressSanitizer its quarantine of freed memory fills the
    // resident size, and leaks are the sanitizer's own to report.
    if (leakSuppressions.empty()) {
        EXPECT_LE(std::abs(at60 - at10), unqueued / 20) << "resident memory grew by more than 5 %";
    }
    ASSERT_FALSE(Running(program)) << "Escape did not end the program";
    EXPECT_EQ(program.status, 0);
    // The sanitizer's leak check at the end scans the whole heap, some
    // 400 MB after the backlog: 4.3 s once on a core shared by three jobs.
    const Milliseconds bound = leakSuppressions.empty() ? quitBound : 2 * quitBound;
    EXPECT_LE(toExit, bound) << "ended only " << toExit.count() << " ms after Escape";
}

TEST_F(Soak, AFloodOfQueuedEventsIsDrained)
{
    Launch();
    window = AwaitWindow();
    ASSERT_TRUE(window);
    Focus(window);
    const Area area = Shown();
    ASSERT_GT(area.width, 0);

    // All of it goes out at once: nothing is flushed until the end.
    for (int i = 0; i < 4000; ++i) {
        MoveInside(area);
        if (i % 8 == 0) {
            SetButton(desktop, 1, i % 16 == 0);
            SetKey(desktop, XK_a, i % 16 == 0);
            sent += 2;
        }
    }
    SetButton(desktop, 1, false);
    SetKey(desktop, XK_a, false);
    const auto flushed = Clock::now();
    Flush(desktop);
    const Milliseconds toExit = QuitWithEscape(Milliseconds(20000));
    std::cout << "events sent: " << sent + 2 << "; ended " << toExit.count()
              << " ms after Escape, "
              << std::chrono::duration_cast<Milliseconds>(Clock::now() - flushed).count()
              << " ms after the flood" << std::endl;
    ASSERT_FALSE(Running(program)) << "the program did not end after the flood";
    EXPECT_EQ(program.status, 0);
    EXPECT_EQ(ReadFile(program.outputPath), "");
}

// Another client sends the window events of every kind any client may send
// any window, drag-and-drop messages among them, naming windows that are
// there, gone or never were, and atoms the server knows and does not: the
// program answers what it answers, runs on, and still quits on Escape.
class FromAnotherClient : public Soak, public testing::WithParamInterface<unsigned> {};

TEST_P(FromAnotherClient, TenThousandRandomEventsLeaveItRunning)
{
    Launch();
    window = AwaitWindow();
    ASSERT_TRUE(window);
    const int count = 10000;
    const int batch = 500;
    const auto start = Clock::now();
    for (int i = 0; i < count; i += batch) {
        SendRandomClientEvents(desktop, window, GetParam() * count + i, batch);
        ASSERT_TRUE(Running(program)) << "ended after " << i << " to " << i + batch
                                      << " events: " << ReadFile(program.errorPath);
    }
    const auto sent = Clock::now();
    // Time for the last answers, and the errors that come back for them.
    EXPECT_FALSE(WaitUntil([&] { return !Running(program); }, Milliseconds(1000)))
        << "ended after the last events: " << ReadFile(program.errorPath);
    const Milliseconds toExit = QuitWithEscape(exitBound);
    std::cout << count << " events sent in "
              << std::chrono::duration_cast<Milliseconds>(sent - start).count()
              << " ms; ended " << toExit.count() << " ms after Escape" << std::endl;
    ASSERT_FALSE(Running(program)) << "Escape did not end the program";
    ExpectEndedCleanly(program);
}

INSTANTIATE_TEST_SUITE_P(Soak, FromAnotherClient, testing::Values(1u, 2u, 3u),
                         [](const testing::TestParamInfo<unsigned>& info) {
                             return "Seed" + std::to_string(info.param);
                         });

} // namespace
