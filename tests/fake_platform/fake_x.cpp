// The X connection the fake's SDL reports: a real socket pair, so that the
// program can sleep on it in the kernel, fed by a fake X server that sends
// one byte per scripted arrival; and the Xlib calls the program makes on it.
#include "fake_platform.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace fake {
namespace {

int programEnd = -1; // the connection number the program sleeps on
int serverEnd = -1;  // where the fake X server writes
std::deque<Arrival> arrivals; // still to come
std::deque<Events> inFlight;  // sent on the connection, a byte each, not read yet
std::deque<Events> xlibQueue; // read from the connection, not pumped yet
volatile sig_atomic_t quitSignalled = 0;
bool foundEmpty = false; // XPending last answered 0, so the program may sleep
int lockDepth = 0;
std::thread server; // the fake X server, sending what comes during a sleep

// SDL's own handler, as SDL2 has it: SDL_QUIT enters at the next pump.
void OnQuitSignal(int /*signal*/)
{
    quitSignalled = 1;
}

void Lock()
{
    ++lockDepth;
}

void Unlock()
{
    --lockDepth;
}

void AwaitServer()
{
    if (server.joinable()) {
        server.join();
    }
}

// Reads, without blocking, whatever has come in on the connection.
void ReadConnection()
{
    char byte;
    while (read(programEnd, &byte, 1) == 1) {
        xlibQueue.push_back(inFlight.front());
        inFlight.pop_front();
        AwaitServer(); // it has sent its byte
    }
}

void Write()
{
    const char byte = 'x';
    if (write(serverEnd, &byte, 1) != 1) {
        abort();
    }
}

// A signal comes at once, the moment before the program would sleep. X
// traffic comes a little later from the fake server's own thread, so that
// a program that does not sleep looks again in vain first.
void Send(const Arrival& arrival, bool early)
{
    if (arrival.quitSignal) {
        kill(getpid(), SIGTERM);
        return;
    }
    AwaitServer();
    inFlight.push_back(arrival.events);
    if (early) {
        Write();
    } else {
        server = std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            Write();
        });
    }
}

// Sends the next arrival if it is due now: early ones just after a pump,
// the others once the program is about to sleep.
void SendNext(bool early)
{
    if (arrivals.empty()) {
        if (!early) {
            Record("<out of input>");
            Send(Arrival{{OfType(SDL_QUIT)}}, false);
        }
        return;
    }
    if (arrivals.front().early == early) {
        Send(arrivals.front(), early);
        arrivals.pop_front();
    }
}

void Close(int& fd)
{
    if (fd != -1) {
        close(fd);
        fd = -1;
    }
}

} // namespace

void ResetConnection(bool open)
{
    AwaitServer();
    Close(programEnd);
    Close(serverEnd);
    arrivals.clear();
    inFlight.clear();
    xlibQueue.clear();
    quitSignalled = 0;
    foundEmpty = false;
    lockDepth = 0;
    if (!open) {
        signal(SIGTERM, SIG_DFL);
        return;
    }
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) {
        abort();
    }
    programEnd = ends[0];
    serverEnd = ends[1];
    fcntl(programEnd, F_SETFL, O_NONBLOCK);
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
}

void WhileAsleep(const Arrival& arrival)
{
    arrivals.push_back(arrival);
}

void PumpConnection()
{
    if (programEnd == -1) {
        return;
    }
    ReadConnection();
    if (foundEmpty && xlibQueue.empty() && !quitSignalled) {
        Record("<woke for nothing>");
    }
    foundEmpty = false;
    for (const Events& events : xlibQueue) {
        for (const SDL_Event& event : events) {
            EnterQueue(event);
        }
    }
    xlibQueue.clear();
    if (quitSignalled) {
        quitSignalled = 0;
        EnterQueue(OfType(SDL_QUIT));
    }
    SendNext(true);
}

} // namespace fake

extern "C" {

int SDL_GetWMInfo(SDL_SysWMinfo* info)
{
    if (!fake::CurrentScript().wmInfoAvailable) {
        return 0;
    }
    info->subsystem = SDL_SYSWM_X11;
    info->info.x11.display = fake::FakeDisplay();
    info->info.x11.window = fake::sdlWindow;
    // The compatibility library's drawable is its top-level window.
    info->info.x11.wmwindow = fake::CurrentScript().linkedPatch < 50 ? fake::managedWindow : 0;
    info->info.x11.fswindow = 0;
    info->info.x11.gfxdisplay = fake::FakeDisplay();
    info->info.x11.lock_func = fake::Lock;
    info->info.x11.unlock_func = fake::Unlock;
    return 1;
}

int XConnectionNumber(Display* display)
{
    // Without a scripted connection the display has none to sleep on.
    return display == fake::FakeDisplay() && fake::CurrentScript().xConnection ? fake::programEnd
                                                                               : -1;
}

Status XGetGeometry(Display* /*display*/, Drawable drawable, Window* root, int* x, int* y,
                    unsigned* width, unsigned* height, unsigned* border, unsigned* depth)
{
    char call[48];
    snprintf(call, sizeof call, "XGetGeometry(0x%lx)", drawable);
    fake::Record(call);
    if (fake::CurrentScript().windowDestroyed) {
        fake::RaiseProtocolError();
        return 0;
    }
    *root = 1;
    *x = *y = 0;
    *width = fake::CurrentScript().windowWidth;
    *height = fake::CurrentScript().windowHeight;
    *border = 0;
    *depth = 24;
    return 1;
}

int XPending(Display* display)
{
    fake::ReadConnection();
    const size_t pending = fake::xlibQueue.size();
    std::string call = "XPending -> " + std::to_string(pending);
    if (display != fake::FakeDisplay()) {
        call += " (another display)";
    }
    if (fake::lockDepth != 1) {
        call += " (without SDL's lock)";
    }
    fake::Record(call);
    if (pending == 0) {
        fake::foundEmpty = true;
        fake::SendNext(false);
    }
    return static_cast<int>(pending);
}

} // extern "C"
