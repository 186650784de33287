/*
 * Answers the program's SDL 1.2 calls from one set of in-memory state: a script, an event queue, a
 * keyboard snapshot and a log of calls. A test first calls Reset with a script and fills the
 * queue; the program under test then calls the C functions at the end, which log themselves
 * through Record and take their results from the script. Input reaches the program through Enter,
 * which updates the snapshot and the queue together, while batches held back in `later` are let in
 * by Arrive when a frame is swapped or a wait finds the queue empty. Once those batches run out,
 * Arrive supplies SDL_QUIT so that a loop ends.
 */
#include "fake_platform.h"

#include <algorithm>
#include <cstdarg>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fake {
namespace {

// A loop that never ends would hang the suite; no test needs this many.
const size_t maxCalls = 100000;

Script script;
std::vector<std::string> calls;
// Descriptor that Record copies lines to, -1 for none. Reset leaves it alone, so mirroring goes on
// into the next script.
int mirrorFd = -1;
std::deque<SDL_Event> queue;
// Batches not yet arrived, oldest first. Their keys do not show in `keys` until Arrive moves the
// batch into `queue`.
std::deque<std::vector<SDL_Event>> later;
// Counts calls since Reset, failed ones included, as the index into the script's
// videoModeSucceeds.
size_t videoModeCalls = 0;
std::string error;
// The snapshot SDL_GetKeyState hands out, indexed by SDLKey; a symbol must be below SDLK_LAST to
// be used as an index.
Uint8 keys[SDLK_LAST];
// Set only by Reset, SetModifiers, SDL_SetModState and the keyboard restart; key events entering
// the queue do not change it.
SDLMod modifiers = KMOD_NONE;
SDL_PixelFormat format;
SDL_Surface surface;
// What SDL_GetVideoSurface answers: null until a mode is set, else the address of `surface`.
SDL_Surface* current = nullptr;
Uint32 ticks = 0;
SDL_GrabMode grab = SDL_GRAB_OFF;
int cursorShown = SDL_ENABLE;

// Declared apart from its definition to carry the attribute, which has the compiler check
// arguments against the pattern.
std::string Format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

std::string Format(const char* pattern, ...)
{
    // Longer text is cut to 255 characters, so a string of unbounded length is better appended to
    // the result than formatted, as SDL_InitSubSystem does with the Compose setting.
    char text[256];
    va_list args;
    va_start(args, pattern);
    vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    return text;
}

// Null for a type without a name here, which EventText turns into a number: SDL_USEREVENT, 24 in
// SDL 1.2, reads "event 24".
const char* EventName(Uint8 type)
{
    switch (type) {
    case SDL_ACTIVEEVENT: return "SDL_ACTIVEEVENT";
    case SDL_KEYDOWN: return "SDL_KEYDOWN";
    case SDL_KEYUP: return "SDL_KEYUP";
    case SDL_MOUSEMOTION: return "SDL_MOUSEMOTION";
    case SDL_MOUSEBUTTONDOWN: return "SDL_MOUSEBUTTONDOWN";
    case SDL_MOUSEBUTTONUP: return "SDL_MOUSEBUTTONUP";
    case SDL_QUIT: return "SDL_QUIT";
    case SDL_VIDEORESIZE: return "SDL_VIDEORESIZE";
    case SDL_VIDEOEXPOSE: return "SDL_VIDEOEXPOSE";
    default: return nullptr;
    }
}

const char* AttributeName(SDL_GLattr attribute)
{
    switch (attribute) {
    case SDL_GL_RED_SIZE: return "SDL_GL_RED_SIZE";
    case SDL_GL_GREEN_SIZE: return "SDL_GL_GREEN_SIZE";
    case SDL_GL_BLUE_SIZE: return "SDL_GL_BLUE_SIZE";
    case SDL_GL_ALPHA_SIZE: return "SDL_GL_ALPHA_SIZE";
    case SDL_GL_DEPTH_SIZE: return "SDL_GL_DEPTH_SIZE";
    case SDL_GL_DOUBLEBUFFER: return "SDL_GL_DOUBLEBUFFER";
    case SDL_GL_STENCIL_SIZE: return "SDL_GL_STENCIL_SIZE";
    case SDL_GL_STEREO: return "SDL_GL_STEREO";
    case SDL_GL_SWAP_CONTROL: return "SDL_GL_SWAP_CONTROL";
    case SDL_GL_MULTISAMPLEBUFFERS: return "SDL_GL_MULTISAMPLEBUFFERS";
    case SDL_GL_MULTISAMPLESAMPLES: return "SDL_GL_MULTISAMPLESAMPLES";
    default: return "another attribute";
    }
}

// Marks a key-down the library's own key repeat made (Repeat).
const Uint8 libraryRepeat = 0xff;

// Updates the snapshot as the event is queued, not as it is polled. With a key-down and its key-up
// entered together, the snapshot already shows the key up when the program polls the key-down.
void Enter(const SDL_Event& event)
{
    // A library repeat is queued like any key-down but must not touch the snapshot: a repeat still
    // coming after the key's release would otherwise mark the key down again.
    const bool repeat = event.type == SDL_KEYDOWN && event.key.which == libraryRepeat;
    const bool changesKey = (event.type == SDL_KEYDOWN && !repeat) || event.type == SDL_KEYUP;
    // A symbol beyond SDL's keys (an event a program made up) has no state.
    if (changesKey && event.key.keysym.sym < SDLK_LAST) {
        keys[event.key.keysym.sym] = event.key.state;
    }
    queue.push_back(event);
}

// Brings the next batch of input into the queue, as if it had just arrived.
void Arrive()
{
    if (later.empty()) {
        Record("<out of input>");
        queue.push_back(OfType(SDL_QUIT));
        return;
    }
    for (const SDL_Event& event : later.front()) {
        Enter(event);
    }
    later.pop_front();
}

// What the classic library does to its keyboard whenever a mode is set.
void StartKeyboardAfresh()
{
    for (int key = 0; key < SDLK_LAST; ++key) {
        if (keys[key]) {
            SDL_Event up = OfType(SDL_KEYUP);
            up.key.state = SDL_RELEASED;
            up.key.keysym.sym = static_cast<SDLKey>(key);
            // Queued directly, not through Enter, because the loop is still reading the snapshot
            // and the whole of it is cleared below.
            queue.push_back(up);
        }
    }
    memset(keys, 0, sizeof keys);
    // These keys are down without any event, so the program can learn of them only from the
    // snapshot.
    for (SDLKey key : script.keysDownAtServer) {
        keys[key] = SDL_PRESSED;
    }
    modifiers = KMOD_NONE;
}

} // namespace

std::string EventText(const SDL_Event& event)
{
    const char* name = EventName(event.type);
    return name ? name : Format("event %d", event.type);
}

std::vector<SDL_Event> Queued()
{
    return std::vector<SDL_Event>(queue.begin(), queue.end());
}

SDLMod Modifiers()
{
    return modifiers;
}

void SetModifiers(SDLMod newModifiers)
{
    modifiers = newModifiers;
}

std::string SurfaceName(const SDL_Surface* s)
{
    return s == &surface ? "surface" : s ? "another surface" : "NULL";
}


// Must run before the state is used: until the first call the surface has no pixel format and no
// size.
void Reset(const Script& newScript, const std::string& newError)
{
    script = newScript;
    // Takes its argument from the new script, so the script has to be replaced first.
    ResetConnection(script.xConnection);
    ResetCompositor();
    ticks = 0;
    grab = SDL_GRAB_OFF;
    cursorShown = SDL_ENABLE;
    calls.clear();
    queue.clear();
    later.clear();
    videoModeCalls = 0;
    error = newError;
    memset(keys, 0, sizeof keys);
    modifiers = KMOD_NONE;
    format = SDL_PixelFormat();
    format.BitsPerPixel = 32;
    format.BytesPerPixel = 4;
    surface = SDL_Surface();
    // Assigning a fresh SDL_Surface cleared this pointer. SDL_MapRGBA recognises the surface's
    // format by this very address.
    surface.format = &format;
    surface.w = 640;
    surface.h = 480;
    current = script.videoModeSet ? &surface : nullptr;
}

const Script& CurrentScript()
{
    return script;
}

const std::vector<std::string>& Calls()
{
    return calls;
}

void Record(const std::string& call)
{
    // Call number 100001 ends the process, with the reason on stderr, instead of letting an
    // endless loop fill memory.
    if (calls.size() >= maxCalls) {
        fprintf(stderr, "fake platform: more than %zu calls, giving up\n", maxCalls);
        abort();
    }
    calls.push_back(call);
    if (mirrorFd != -1) {
        const std::string line = call + "\n";
        // Written at once and unbuffered, so the line survives an abrupt end of the process. A
        // short write counts as a failure too, since a cut line would falsify the log.
        if (write(mirrorFd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
            abort();
        }
    }
}

void MirrorCallsTo(int fd)
{
    mirrorFd = fd;
}

// Gives code outside this file's unnamed namespace the same path as Queue, snapshot update
// included.
void EnterQueue(const SDL_Event& event)
{
    Enter(event);
}

void Queue(const std::vector<SDL_Event>& events)
{
    for (const SDL_Event& event : events) {
        Enter(event);
    }
}

void Later(const std::vector<SDL_Event>& events)
{
    // Kept as one batch: two calls with one event each take two arrivals, one call with two events
    // takes one.
    later.push_back(events);
}

void Hold(SDLKey key)
{
    // Indexes the snapshot unchecked, so the key must be below SDLK_LAST.
    keys[key] = SDL_PRESSED;
}

void AdvanceClock(Uint32 milliseconds)
{
    ticks += milliseconds;
}

SDL_Surface* Surface()
{
    return &surface;
}

SDL_Event Active(Uint8 gain, Uint8 state)
{
    SDL_Event event = OfType(SDL_ACTIVEEVENT);
    event.active.gain = gain;
    event.active.state = state;
    return event;
}

static SDL_Event Key(Uint8 type, SDLKey key)
{
    SDL_Event event = OfType(type);
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    return event;
}

SDL_Event KeyDown(SDLKey key)
{
    return Key(SDL_KEYDOWN, key);
}

SDL_Event KeyUp(SDLKey key)
{
    return Key(SDL_KEYUP, key);
}

SDL_Event Repeat(SDLKey key)
{
    SDL_Event event = Key(SDL_KEYDOWN, key);
    // The mark Enter looks for. The other key events leave `which` at 0 from OfType and so count
    // as real presses and releases.
    event.key.which = libraryRepeat;
    return event;
}

SDL_Event Motion(Uint8 state, Sint16 xrel, Sint16 yrel)
{
    SDL_Event event = OfType(SDL_MOUSEMOTION);
    event.motion.state = state;
    event.motion.xrel = xrel;
    event.motion.yrel = yrel;
    return event;
}

SDL_Event Button(Uint8 type, Uint8 button, Uint16 x, Uint16 y)
{
    SDL_Event event = OfType(type);
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event Resize(int w, int h)
{
    SDL_Event event = OfType(SDL_VIDEORESIZE);
    event.resize.w = w;
    event.resize.h = h;
    return event;
}

SDL_Event OfType(Uint8 type)
{
    SDL_Event event;
    // Clears the whole union, not just the member this type uses, so that fields a builder does
    // not set read as 0 and comparisons between events do not meet leftovers.
    memset(&event, 0, sizeof event);
    event.type = type;
    return event;
}

} // namespace fake

using fake::Format;
using fake::Record;

std::string fake::ComposeSetting()
{
    const char* path = getenv("XCOMPOSEFILE");
    if (!path) {
        return "XCOMPOSEFILE unset";
    }
    const int fd = open(path, O_RDONLY);
    struct stat file = {};
    if (fd == -1 || fstat(fd, &file) != 0) {
        if (fd != -1) {
            close(fd);
        }
        return std::string("XCOMPOSEFILE=") + path;
    }
    // Read as xkbcommon reads it: mapped whole.
    const size_t size = static_cast<size_t>(file.st_size);
    // An empty file is sent to the failure branch without a call, as mmap refuses a length of 0. A
    // directory opens but does not map, and ends there too.
    void* mapped = size > 0 ? mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0) : MAP_FAILED;
    // The mapping outlives the descriptor, so closing here serves both outcomes.
    close(fd);
    if (mapped == MAP_FAILED) {
        return std::string("XCOMPOSEFILE=") + path + ", which cannot be mapped";
    }
    const std::string text(static_cast<const char*>(mapped), size);
    munmap(mapped, size);
    // A Compose line puts a colon between its keys and its result, so a single colon anywhere
    // counts as having sequences, even one inside a comment.
    const bool sequences = text.find(':') != std::string::npos;
    return std::string("XCOMPOSEFILE names a table ") + (sequences ? "with" : "without") +
           " sequences";
}

extern "C" {

int SDL_Init(Uint32 flags)
{
    Record(Format("SDL_Init(0x%x)", flags));
    if (fake::script.initResult < 0) {
        fake::error = "no video driver";
    }
    return fake::script.initResult;
}

// With the Compose table setting the X input method would see as it opens.
int SDL_InitSubSystem(Uint32 flags)
{
    Record(Format("SDL_InitSubSystem(0x%x), ", flags) + fake::ComposeSetting());
    // SDL answers the quit signals as its events start, with a quit that
    // here comes when the input runs out.
    signal(SIGINT, [](int) {});
    // An empty handler, unlike SIG_IGN, keeps the process alive and still interrupts a poll that
    // is sleeping.
    signal(SIGTERM, [](int) {});
    if (fake::script.initResult < 0) {
        fake::error = "no video driver";
    }
    return fake::script.initResult;
}

const SDL_version* SDL_Linked_Version(void)
{
    // Filled anew on each call, so a patch level changed by Reset shows; callers share this one
    // record.
    static SDL_version version;
    version.major = 1;
    version.minor = 2;
    version.patch = fake::script.linkedPatch;
    return &version;
}

void SDL_Quit(void)
{
    Record("SDL_Quit");
}

void SDL_SetError(const char* pattern, ...)
{
    char text[256];
    va_list args;
    va_start(args, pattern);
    vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    // Assigned only after formatting is done, so the arguments may point into the old error text,
    // as in SDL_SetError("%s", SDL_GetError()).
    fake::error = text;
}

void SDL_ClearError(void)
{
    fake::error.clear();
}

char* SDL_GetError(void)
{
    // Points into the stored text itself: a later call that changes the error may invalidate it,
    // so a caller that needs it longer must copy it.
    return const_cast<char*>(fake::error.c_str());
}

int SDL_EnableKeyRepeat(int delay, int interval)
{
    Record(Format("SDL_EnableKeyRepeat(%d, %d)", delay, interval));
    if (fake::script.keyRepeatResult < 0) {
        fake::error = "key repeat refused";
    }
    return fake::script.keyRepeatResult;
}

int SDL_GL_SetAttribute(SDL_GLattr attribute, int value)
{
    Record(Format("SDL_GL_SetAttribute(%s, %d)", fake::AttributeName(attribute), value));
    return 0;
}

int SDL_GL_LoadLibrary(const char* path)
{
    Record(Format("SDL_GL_LoadLibrary(%s)", path ? path : "NULL"));
    return 0;
}

SDL_Surface* SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags)
{
    Record(Format("SDL_SetVideoMode(%d, %d, %d, 0x%x)", width, height, bpp, flags));
    // Below patch level 50 the keyboard restarts before the result is decided, so even an attempt
    // that fails queues key-ups and clears the modifiers.
    if (fake::script.linkedPatch < 50) {
        fake::StartKeyboardAfresh();
    }
    const size_t call = fake::videoModeCalls++;
    // With videoModeSucceeds {false, true} the first call fails as "attempt 1", the second
    // succeeds, and the third is past the end and succeeds. A failure leaves the previous surface
    // and its size in force.
    if (call < fake::script.videoModeSucceeds.size() && !fake::script.videoModeSucceeds[call]) {
        fake::error = Format("no matching visual (attempt %zu)", call + 1);
        return nullptr;
    }
    // A library may leave a text of its own even then (the compatibility
    // library does as it sets a mode again).
    fake::error = "That operation is not supported";
    fake::surface.w = width;
    fake::surface.h = height;
    fake::current = &fake::surface;
    return fake::current;
}

SDL_Surface* SDL_GetVideoSurface(void)
{
    Record("SDL_GetVideoSurface -> " + fake::SurfaceName(fake::current));
    return fake::current;
}

Uint32 SDL_MapRGBA(const SDL_PixelFormat* const format, const Uint8 r, const Uint8 g,
                   const Uint8 b, const Uint8 a)
{
    Record(Format("SDL_MapRGBA(%s, %d, %d, %d, %d)",
                  format == &fake::format ? "surface format" : "another format", r, g, b, a));
    return 0x5a5a5a5a; // recognisable in the fill that uses it
}

int SDL_FillRect(SDL_Surface* dst, SDL_Rect* rect, Uint32 color)
{
    Record(Format("SDL_FillRect(%s, %s, 0x%x)", fake::SurfaceName(dst).c_str(),
                  rect ? "a rectangle" : "NULL", color));
    return 0;
}

void SDL_WM_SetCaption(const char* title, const char* icon)
{
    Record(Format("SDL_WM_SetCaption(\"%s\", %s)", title ? title : "(null)",
                  icon ? icon : "NULL"));
}

int SDL_WM_ToggleFullScreen(SDL_Surface* surface)
{
    Record(Format("SDL_WM_ToggleFullScreen(%s) -> %d", fake::SurfaceName(surface).c_str(),
                  fake::script.toggleResult));
    // 1 is success here; any other scripted result also leaves an error text. The surface and its
    // flags stay unchanged either way.
    if (fake::script.toggleResult != 1) {
        fake::error = "toggle refused";
    }
    return fake::script.toggleResult;
}

int SDL_PollEvent(SDL_Event* event)
{
    // SDL pumps first; only the compositor's connection is modelled there.
    fake::PumpCompositor();
    // Polling brings in no scripted batch: an empty queue is answered with 0, and the loop gets
    // more input only by swapping or waiting.
    if (fake::queue.empty()) {
        Record("SDL_PollEvent -> none");
        return 0;
    }
    Record("SDL_PollEvent -> " + fake::EventText(fake::queue.front()));
    if (event) {
        *event = fake::queue.front();
    }
    fake::queue.pop_front();
    return 1;
}

void SDL_PumpEvents(void)
{
    Record("SDL_PumpEvents");
    fake::PumpConnection();
    fake::PumpCompositor();
    // An answer to another client's event that fails.
    if (fake::CurrentScript().pumpErrorCode != 0) {
        fake::RaiseProtocolError(fake::CurrentScript().pumpErrorResource,
                                 fake::CurrentScript().pumpErrorCode, 25); // X_SendEvent
    }
}

int SDL_PeepEvents(SDL_Event* events, int numevents, SDL_eventaction action, Uint32 mask)
{
    // Only peeking at or taking events of every type is modelled. Another request is logged as
    // such and fails with -1, so that a test notices it.
    if ((action != SDL_PEEKEVENT && action != SDL_GETEVENT) || numevents < 1 || !events ||
        mask != SDL_ALLEVENTS) {
        Record("SDL_PeepEvents(another request)");
        return -1;
    }
    // Bounded by both sides: room for 16 with 3 queued copies 3 and returns 3. Only SDL_GETEVENT
    // then removes them.
    const int count = std::min(numevents, static_cast<int>(fake::queue.size()));
    std::copy_n(fake::queue.begin(), count, events);
    if (action == SDL_GETEVENT) {
        fake::queue.erase(fake::queue.begin(), fake::queue.begin() + count);
    }
    Record(Format("SDL_PeepEvents(%s) -> %d", action == SDL_GETEVENT ? "get" : "peek", count));
    return count;
}

int SDL_WaitEvent(SDL_Event* event)
{
    Record(event ? "SDL_WaitEvent(event)" : "SDL_WaitEvent(NULL)");
    // Events already queued are served first; a new batch arrives only when the program would
    // really have slept.
    if (fake::queue.empty()) {
        fake::Arrive();
    }
    // With a null pointer the event stays at the front for the next poll.
    if (event) {
        *event = fake::queue.front();
        fake::queue.pop_front();
    }
    return 1;
}

int SDL_PushEvent(SDL_Event* event)
{
    // An activation says which way it goes.
    const std::string gain =
        event->type == SDL_ACTIVEEVENT ? Format(", gain %d", event->active.gain) : "";
    Record(Format("SDL_PushEvent(%s%s) -> %d", fake::EventText(*event).c_str(), gain.c_str(),
                  fake::script.pushResult));
    if (fake::script.pushResult == -1) {
        fake::error = "event queue full";
    } else {
        // Bypasses Enter, so a key event the program pushes does not alter the keyboard snapshot.
        fake::queue.push_back(*event);
    }
    return fake::script.pushResult;
}

Uint8* SDL_GetKeyState(int* numkeys)
{
    Record(numkeys ? "SDL_GetKeyState(numkeys)" : "SDL_GetKeyState(NULL)");
    if (numkeys) {
        *numkeys = SDLK_LAST;
    }
    // The live array, not a copy: a program that keeps the pointer sees keys change as events
    // enter the queue.
    return fake::script.keyboardUnavailable ? nullptr : fake::keys;
}

SDLMod SDL_GetModState(void)
{
    Record("SDL_GetModState");
    return fake::modifiers;
}

void SDL_SetModState(SDLMod modstate)
{
    Record(Format("SDL_SetModState(0x%x)", static_cast<unsigned>(modstate)));
    fake::modifiers = modstate;
}

// Queries are not recorded: they change nothing.
Uint8 SDL_GetAppState(void)
{
    return fake::script.appState;
}

SDL_GrabMode SDL_WM_GrabInput(SDL_GrabMode mode)
{
    // A query only reads the state; any other mode is recorded and granted at once.
    if (mode != SDL_GRAB_QUERY) {
        Record(Format("SDL_WM_GrabInput(%d)", mode));
        fake::grab = mode;
    }
    return fake::grab;
}

int SDL_ShowCursor(int toggle)
{
    if (toggle != SDL_QUERY) {
        Record(Format("SDL_ShowCursor(%d)", toggle));
        fake::cursorShown = toggle;
    }
    return fake::cursorShown;
}

// Not recorded: asked on every frame on Wayland, and it changes nothing.
Uint32 SDL_GetTicks(void)
{
    return fake::ticks;
}

void SDL_GL_SwapBuffers(void)
{
    Record("SDL_GL_SwapBuffers");
    fake::SwapOnCompositor();
    // Brings one batch per frame even if events are still queued. After two calls to Later, the
    // first two swaps deliver them and the third records "<out of input>" and queues SDL_QUIT.
    fake::Arrive();
}

} // extern "C"
