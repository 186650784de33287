// Hidden windows on Wayland. SDL2 2.26 learns nothing of a minimise:
// xdg-shell had no state for it before "suspended" (version 6), which
// neither SDL2 2.26 nor libdecor 0.1 hands on, and which the compositors of
// Debian 12 do not send; the toplevel is SDL's, with SDL's listener. The
// window would stay active and draw at full speed while nobody sees it. A
// compositor answers a frame callback only once it shows the surface
// again, so one left unanswered means the window is hidden, whatever hid it
// (a minimise, another workspace, sway's scratchpad, a "suspended" window),
// and its answer comes the moment the window is shown.
#include "platform/wayland/wayland_frame_watch.h"

#include "core/platform.h"
#include "platform/wayland/wayland_connection.h"

#include <wayland-client.h>

namespace vantrel {

namespace {

// A compositor shows frames some 60 times a second; on a loaded machine a
// nested one may take a few hundred milliseconds.
const Uint32 unansweredLimit = 500; // ms

// Answers arrive on a queue of the program's own, so that SDL's dispatch
// of its queue does not run them, and the sleep can wait for them.
wl_event_queue* answers = nullptr;
wl_callback* request = nullptr; // unanswered, or null
wl_surface* requestedOn = nullptr;
Uint32 requestedAt = 0;
bool requestedWhileHidden = false;
bool hidden = false; // as the loop was last told

// Wakes the loop for one frame, which asks anew; the loop does nothing else
// about an expose.
void DrawOneFrame()
{
    SDL_Event expose = {};
    expose.type = SDL_VIDEOEXPOSE;
    SDL_PushEvent(&expose);
}

void OnFrameShown(void* /*data*/, wl_callback* callback, uint32_t /*time*/)
{
    wl_callback_destroy(callback);
    request = nullptr;
    if (!hidden) {
        return;
    }
    if (requestedWhileHidden) {
        hidden = false;
        TellLoopWindowShown(true);
        return;
    }
    // The answer to a request made before the window was hidden may still
    // come as the compositor hides it (mutter on a busy machine does): the
    // window counts as shown once a request made since is answered too.
    DrawOneFrame();
}

const wl_callback_listener frameListener = {OnFrameShown};

void RequestFrameCallback(wl_surface* surface)
{
    // A wrapper puts the callback on the program's queue from its first
    // event on: set afterwards, an answer read in between would be lost.
    auto* wrapped = static_cast<wl_surface*>(wl_proxy_create_wrapper(surface));
    // libwayland's objects are all proxies, told apart only by their types.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast)
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), FrameAnswerQueue());
    request = wl_surface_frame(wrapped);
    wl_proxy_wrapper_destroy(wrapped);
    wl_callback_add_listener(request, &frameListener, nullptr);
    requestedOn = surface;
    requestedAt = SDL_GetTicks();
    requestedWhileHidden = hidden;
}

} // namespace

void WatchFramesShown()
{
    if (!CompositorConnection()) {
        return;
    }
    TakeFrameAnswers();
    wl_surface* surface = CompositorSurface();
    if (request && requestedOn != surface) {
        // A surface made anew: the old one's callback is never answered.
        wl_callback_destroy(request);
        request = nullptr;
    }
    if (!request) {
        if (surface) {
            RequestFrameCallback(surface);
        }
        return;
    }
    if (!hidden && SDL_GetTicks() - requestedAt >= unansweredLimit) {
        hidden = true;
        TellLoopWindowShown(false);
    }
}

wl_event_queue* FrameAnswerQueue()
{
    wl_display* display = CompositorConnection();
    if (!answers && display) {
        answers = wl_display_create_queue(display);
    }
    return answers;
}

bool TakeFrameAnswers()
{
    return FrameAnswerQueue() &&
           wl_display_dispatch_queue_pending(CompositorConnection(), answers) > 0;
}

} // namespace vantrel
