// What the program asks about the display connection itself: whether an X
// server answers and which driver SDL runs on; and, where SDL2 is on a
// Wayland compositor, that connection: a real socket pair, so that the
// program can sleep on it in the kernel, fed by a fake compositor that
// sends one byte per scripted arrival, and the queues libwayland sorts
// what it reads into.
#include "fake_platform.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <wayland-client-core.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

struct wl_callback;

// In the fake SDL2 library (fake_sdl2.cpp), which only the tests that
// script a compositor link: beside the real SDL 1.2 it would stand in for
// the real SDL2.
extern "C" __attribute__((weak)) void FakeSdl2Open(void* window, void* display, void* surface);
extern "C" __attribute__((weak)) void FakeSdl2Quit();

namespace fake {
namespace {

// Stands for an open X connection; never looked into.
char xConnection;

// Stand-ins for SDL2's window and the compositor's objects, never looked
// into: the connection, the program's own queue, the window's surfaces (a
// remade window has the second), and a proxy wrapper.
char sdl2Window;
char connection;
char ownQueue;
char surfaces[2];
struct Wrapper {
    void* of = nullptr;
    void* queue = nullptr;
} wrapper;

// The frame callbacks the program asked for.
struct Callback {
    bool live = false;
    bool answered = false; // its answer is read, on the queue it was asked on
    bool onOwnQueue = false;
    const void* listener = nullptr;
    void* data = nullptr;
};
Callback callbacks[16];

int error = 0;                 // the connection's, as wl_display_get_error has it
bool sdlEventsQueued = false;  // events for SDL2 read and not yet dispatched
Events forSdl;                 // SDL events they make
bool lossDue = false;          // the scripted loss has yet to happen
int programEnd = -1;
int serverEnd = -1;
std::deque<FromCompositor> arrivals; // still to come
std::deque<FromCompositor> inFlight; // sent, a byte each, not read yet
std::thread server;
volatile sig_atomic_t quitSignalled = 0;

// SDL2's own handler: SDL_QUIT enters at the next pump.
void OnQuitSignal(int /*signal*/)
{
    quitSignalled = 1;
}

wl_display* Connection()
{
    return reinterpret_cast<wl_display*>(&connection);
}

void AwaitServer()
{
    if (server.joinable()) {
        server.join();
    }
}

void Close(int& fd)
{
    if (fd != -1) {
        close(fd);
        fd = -1;
    }
}

void AnswerFrames()
{
    for (Callback& callback : callbacks) {
        callback.answered = callback.live;
    }
}

void BreakConnection(const char* where)
{
    Record(std::string("<connection lost ") + where + ">");
    error = EPIPE;
    sdlEventsQueued = true;
}

// SDL2's own report of a broken connection, seen by its watchers first.
void ReportQuit()
{
    Record("<SDL2 reports a quit>");
    if (FakeSdl2Quit) {
        FakeSdl2Quit();
    }
    EnterQueue(OfType(SDL_QUIT));
}

// A pump on a broken connection with events queued for SDL2: the cairo
// plugin's dispatch would never return.
void LoopIfBroken()
{
    if (error && sdlEventsQueued) {
        Record("<SDL2 loops on the broken connection>");
        _exit(3);
    }
}

// A little later, from the compositor's own thread, so that a program that
// does not sleep looks again in vain first; a signal comes at once.
void Send(const FromCompositor& arrival)
{
    if (arrival.quitSignal) {
        kill(getpid(), SIGTERM);
        return;
    }
    AwaitServer();
    inFlight.push_back(arrival);
    const bool lost = arrival.lost;
    server = std::thread([lost] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const char byte = 'w';
        if (lost) {
            shutdown(serverEnd, SHUT_WR); // whoever else holds this end
        } else if (write(serverEnd, &byte, 1) != 1) {
            abort();
        }
    });
}

void SendNext()
{
    if (arrivals.empty()) {
        Record("<out of input>");
        Send(FromCompositor{{OfType(SDL_QUIT)}});
        return;
    }
    Send(arrivals.front());
    arrivals.pop_front();
}

void Take(const FromCompositor& arrival)
{
    if (!arrival.events.empty()) {
        forSdl.insert(forSdl.end(), arrival.events.begin(), arrival.events.end());
        sdlEventsQueued = true;
    }
    if (arrival.framesShown) {
        AnswerFrames();
    }
}

// Reads what has come in; -1 once the compositor has closed its end.
int ReadConnection()
{
    if (error) {
        return -1;
    }
    char byte;
    ssize_t got;
    while ((got = read(programEnd, &byte, 1)) == 1) {
        AwaitServer();
        Take(inFlight.front());
        inFlight.pop_front();
    }
    if (got == 0) {
        // The compositor's last events came before the end.
        AwaitServer();
        inFlight.clear();
        BreakConnection("while asleep");
        return -1;
    }
    return 0;
}

Callback* AsCallback(wl_proxy* proxy)
{
    for (Callback& callback : callbacks) {
        if (proxy == reinterpret_cast<wl_proxy*>(&callback)) {
            return &callback;
        }
    }
    return nullptr;
}

} // namespace

void ResetCompositor()
{
    AwaitServer();
    Close(programEnd);
    Close(serverEnd);
    arrivals.clear();
    inFlight.clear();
    forSdl.clear();
    for (Callback& callback : callbacks) {
        callback = Callback();
    }
    error = 0;
    sdlEventsQueued = false;
    quitSignalled = 0;
    lossDue = CurrentScript().compositorLoss != Script::Loss::never;
    const bool open = CurrentScript().waylandWindow;
    if (FakeSdl2Open) {
        FakeSdl2Open(open ? &sdl2Window : nullptr, Connection(), &surfaces[0]);
    }
    if (!open) {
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

// SDL2's pump: libdecor's dispatch first, then SDL's own, which reports a
// broken connection as a quit.
void PumpCompositor()
{
    if (programEnd == -1) {
        return;
    }
    LoopIfBroken();
    if (ReadConnection() < 0 || error) {
        ReportQuit();
    }
    for (const SDL_Event& event : forSdl) {
        EnterQueue(event);
    }
    forSdl.clear();
    sdlEventsQueued = false;
    if (quitSignalled) {
        quitSignalled = 0;
        EnterQueue(OfType(SDL_QUIT));
    }
    if (lossDue && CurrentScript().compositorLoss == Script::Loss::inSdlPump) {
        lossDue = false;
        BreakConnection("in SDL's pump");
        ReportQuit();
        // The compatibility library pumps SDL2 again in the same call.
        LoopIfBroken();
    }
}

void SwapOnCompositor()
{
    if (lossDue && CurrentScript().compositorLoss == Script::Loss::inSwap) {
        lossDue = false;
        BreakConnection("in the swap");
    }
}

void WhileAsleepOnCompositor(const FromCompositor& arrival)
{
    arrivals.push_back(arrival);
}

void ShowFrames()
{
    AnswerFrames();
}

void RemakeWaylandSurface()
{
    if (FakeSdl2Open) {
        FakeSdl2Open(&sdl2Window, Connection(), &surfaces[1]);
    }
}

} // namespace fake

using fake::Record;

namespace {

void* Sdl2Window()
{
    return fake::CurrentScript().waylandWindow ? &fake::sdl2Window : nullptr;
}

} // namespace

extern "C" {

Display* XOpenDisplay(const char* name)
{
    const bool opens = fake::CurrentScript().xDisplayOpens;
    fake::Record(std::string("XOpenDisplay(") + (name ? name : "NULL") + ") -> " +
                 (opens ? "display" : "NULL"));
    return opens ? reinterpret_cast<Display*>(&fake::xConnection) : nullptr;
}

int XCloseDisplay(Display* display)
{
    fake::Record(display == reinterpret_cast<Display*>(&fake::xConnection) ? "XCloseDisplay(display)"
                                                                      : "XCloseDisplay(another)");
    return 0;
}

// Not recorded: every quit asks it, and it changes nothing.
char* SDL_VideoDriverName(char* name, int length)
{
    const char* driver = fake::CurrentScript().videoDriver;
    if (!driver || length <= 0) {
        return nullptr;
    }
    strncpy(name, driver, static_cast<size_t>(length) - 1);
    name[length - 1] = '\0';
    return name;
}

namespace {

unsigned mesaSwapInterval = 0;

int SwapIntervalMesa(unsigned interval)
{
    fake::Record("glXSwapIntervalMESA(" + std::to_string(interval) + ")");
    mesaSwapInterval = interval;
    return 0;
}

int GetSwapIntervalMesa()
{
    return static_cast<int>(mesaSwapInterval);
}

} // namespace

// The compatibility library's one extension the program asks for, and
// GLX's swap control where the script has it.
void* SDL_GL_GetProcAddress(const char* proc)
{
    if (strcmp(proc, "SDL12COMPAT_GetWindow") == 0 && fake::CurrentScript().waylandWindow) {
        fake::Record("SDL_GL_GetProcAddress(\"SDL12COMPAT_GetWindow\") -> function");
        return reinterpret_cast<void*>(Sdl2Window);
    }
    if (fake::CurrentScript().mesaSwapControl && strcmp(proc, "glXSwapIntervalMESA") == 0) {
        return reinterpret_cast<void*>(SwapIntervalMesa);
    }
    if (fake::CurrentScript().mesaSwapControl && strcmp(proc, "glXGetSwapIntervalMESA") == 0) {
        return reinterpret_cast<void*>(GetSwapIntervalMesa);
    }
    fake::Record(std::string("SDL_GL_GetProcAddress(\"") + proc + "\") -> NULL");
    return nullptr;
}

// Not recorded: asked around every frame, and it changes nothing.
int wl_display_get_error(wl_display* display)
{
    return display == fake::Connection() ? fake::error : EINVAL;
}

wl_event_queue* wl_display_create_queue(wl_display* /*display*/)
{
    Record("wl_display_create_queue");
    return reinterpret_cast<wl_event_queue*>(&fake::ownQueue);
}

void* wl_proxy_create_wrapper(void* proxy)
{
    fake::wrapper.of = proxy;
    fake::wrapper.queue = nullptr;
    return &fake::wrapper;
}

void wl_proxy_wrapper_destroy(void* /*proxy_wrapper*/)
{
    fake::wrapper = fake::Wrapper();
}

void wl_proxy_set_queue(wl_proxy* proxy, wl_event_queue* queue)
{
    if (proxy == reinterpret_cast<wl_proxy*>(&fake::wrapper)) {
        fake::wrapper.queue = queue;
    }
}

uint32_t wl_proxy_get_version(wl_proxy* /*proxy*/)
{
    return 4;
}

extern const wl_interface wl_callback_interface;
const wl_interface wl_callback_interface = {"wl_callback", 1, 0, nullptr, 1, nullptr};

// Only a surface's frame request (opcode 3) is made; through the wrapper,
// the callback is on the wrapper's queue, else on SDL2's.
wl_proxy* wl_proxy_marshal_flags(wl_proxy* proxy, uint32_t opcode,
                                 const wl_interface* /*interface*/, uint32_t /*version*/,
                                 uint32_t /*flags*/, ...)
{
    const bool wrapped = proxy == reinterpret_cast<wl_proxy*>(&fake::wrapper);
    void* surface = wrapped ? fake::wrapper.of : proxy;
    const bool own = wrapped && fake::wrapper.queue == &fake::ownQueue;
    const int number = surface == &fake::surfaces[1] ? 1 : 0;
    Record("wl_surface_frame(surface " + std::to_string(number) + ")" +
           (opcode == 3 ? "" : " (another request)") + (own ? "" : " on SDL2's queue"));
    for (fake::Callback& callback : fake::callbacks) {
        if (!callback.live) {
            callback = fake::Callback();
            callback.live = true;
            callback.onOwnQueue = own;
            return reinterpret_cast<wl_proxy*>(&callback);
        }
    }
    abort(); // more callbacks unanswered than any program needs
}

int wl_proxy_add_listener(wl_proxy* proxy, void (**implementation)(void), void* data)
{
    fake::Callback* callback = fake::AsCallback(proxy);
    if (callback) {
        callback->listener = reinterpret_cast<const void*>(implementation);
        callback->data = data;
    }
    return 0;
}

void wl_proxy_destroy(wl_proxy* proxy)
{
    fake::Callback* callback = fake::AsCallback(proxy);
    Record(callback ? "wl_callback_destroy" : "wl_proxy_destroy(another)");
    if (callback) {
        *callback = fake::Callback();
    }
}

int wl_display_dispatch_queue_pending(wl_display* /*display*/, wl_event_queue* queue)
{
    if (fake::error) {
        return -1;
    }
    int dispatched = 0;
    for (fake::Callback& callback : fake::callbacks) {
        if (callback.live && callback.answered &&
            callback.onOwnQueue == (queue == reinterpret_cast<wl_event_queue*>(&fake::ownQueue))) {
            callback.answered = false;
            ++dispatched;
            using Done = void (*)(void*, wl_callback*, uint32_t);
            const auto* done = static_cast<const Done*>(callback.listener);
            (*done)(callback.data, reinterpret_cast<wl_callback*>(&callback), 0);
        }
    }
    return dispatched;
}

int wl_display_prepare_read_queue(wl_display* /*display*/, wl_event_queue* queue)
{
    bool waiting = false;
    for (const fake::Callback& callback : fake::callbacks) {
        waiting = waiting || (callback.live && callback.answered &&
                              queue == reinterpret_cast<wl_event_queue*>(&fake::ownQueue));
    }
    Record(waiting ? "wl_display_prepare_read_queue -> -1" : "wl_display_prepare_read_queue -> 0");
    if (waiting) {
        errno = EAGAIN;
        return -1;
    }
    fake::SendNext();
    return 0;
}

int wl_display_flush(wl_display* /*display*/)
{
    return fake::error ? -1 : 0;
}

int wl_display_get_fd(wl_display* /*display*/)
{
    return fake::programEnd;
}

int wl_display_read_events(wl_display* /*display*/)
{
    Record("wl_display_read_events");
    return fake::ReadConnection();
}

void wl_display_cancel_read(wl_display* /*display*/)
{
    Record("wl_display_cancel_read");
}

} // extern "C"
