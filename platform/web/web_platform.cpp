// The web as a platform: the page's canvas is the window, WebGL its
// context, through the browser's SDL (Emscripten's). The canvas follows the
// page (its CSS size), and its drawing buffer has as many pixels as the
// screen gives that size, at any devicePixelRatio or page zoom, so that the
// picture is sharp; each change reaches the loop as an SDL_VIDEORESIZE with
// the buffer's size in pixels.
#include "core/platform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstddef>

// The canvas's size in device pixels: its CSS size times devicePixelRatio,
// followed through a ResizeObserver and, for a change of the ratio alone
// (page zoom, another screen), a media query on the ratio. The buffer is
// set to it, and the loop hears of it as a resize. A change of both at
// once left the buffer at the old ratio in about 1 of 10 loaded runs, the
// observer and the media query notwithstanding: the window's resize, which
// comes once both have changed, looks again.
EM_JS(void, FollowCanvasSize, (), {
    var canvas = Module['canvas'];
    function Follow() {
        var ratio = window.devicePixelRatio || 1;
        var width = Math.max(1, Math.round(canvas.clientWidth * ratio));
        var height = Math.max(1, Math.round(canvas.clientHeight * ratio));
        if (canvas.width == width && canvas.height == height) return;
        canvas.width = width;
        canvas.height = height;
        // As the browser's SDL queues its own resizes: SDL_VIDEORESIZE, in pixels.
        SDL.events.push({type: 'resize', w: width, h: height});
    }
    function FollowRatio() {
        matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)')
            .addEventListener('change', function() { Follow(); FollowRatio(); }, {once: true});
    }
    new ResizeObserver(Follow).observe(canvas);
    addEventListener('resize', Follow);
    FollowRatio();
    // F1 is the browser's help key: the program's, here.
    window.addEventListener('keydown', function(event) {
        if (event.key == 'F1') event.preventDefault();
    }, true);
});

EM_JS(int, SwitchCanvasFullscreen, (), {
    // The key press that asked is the user's gesture, still in force as the
    // loop handles its key-down in the next animation frame.
    if (document.fullscreenElement) {
        document.exitFullscreen();
        return 1;
    }
    var canvas = Module['canvas'];
    if (!canvas.requestFullscreen || !document.fullscreenEnabled) return 0;
    canvas.requestFullscreen().catch(function(error) {
        out('Unable to toggle fullscreen: ' + error.message);
    });
    return 1;
});

// Emscripten's SDL enables every extension the context offers as it makes
// the context (GL.initExtensions): some forty getExtension calls, which on
// SwiftShader hold the first frame back by 40 to 100 ms. Here they are
// enabled on the first use of the context that could need one: any of its
// functions or Emscripten's names for the extensions' ones, all but the
// clear and the viewport, which need none. A program that reads
// GL_EXTENSIONS, asks GLEW or calls an extension's function has them all
// enabled before the call answers.
EM_JS(void, EnableGlExtensionsOnFirstUse, (), {
    var enableAll = GL.initExtensions;
    GL.initExtensions = function(context) {
        var gl = context.GLctx;
        // The names Emscripten gives the extensions' functions and objects,
        // as it sets them on a stand-in context that has every extension
        // asked for and offers none besides; then the context's own.
        var names = {getExtension: Object, getSupportedExtensions: Array};
        enableAll({GLctx: names});
        for (var name in gl) {
            if (typeof gl[name] == 'function') names[name] = 0;
        }
        delete names.clear;
        delete names.clearColor;
        delete names.viewport;
        Object.keys(names).forEach(function(name) {
            Object.defineProperty(gl, name, {configurable: true, get: function() {
                for (var each in names) delete gl[each];
                enableAll(context);
                return gl[name];
            }});
        });
    };
});

// The browser's SDL peeks at nothing (its SDL_PeepEvents takes events off
// the queue and throws at SDL_PEEKEVENT): its queue is read here instead,
// the browser's key-ups by the symbol its SDL makes of them, and the
// program's own events (copies SDL_PushEvent made) by their fields.
EM_JS(int, KeyUpWaits, (int key, int keyUp, int symAt), {
    return SDL.events.some(function(event) {
        if (typeof event == 'number') {
            return HEAP32[event >> 2] == keyUp && HEAP32[(event + symAt) >> 2] == key;
        }
        return event.type == 'keyup' && SDL.lookupKeyCodeForEvent(event) == key;
    });
});

// The console, and the page, as the program's standard output reaches them;
// a line of its own already, where stdout's would wait for its newline.
EM_JS(void, PrintToConsole, (const char* what, const char* why), {
    out(UTF8ToString(what) + ': ' + UTF8ToString(why));
});

// The C library's atexit would bring its list of handlers onto the page,
// and the allocation of more: SDL_Quit goes on the runtime's own list of
// what runs at exit, which it runs right after the C library's.
using ExitHandler = void (*)();
EM_JS(void, CallAtExit, (ExitHandler handler), {
    __ATEXIT__.unshift({func: handler});
});

namespace vantrel {

// A page's standard streams are the console's: none is ever closed, and no
// pipe breaks.
void SecureStandardStreams()
{
}

// A page has no signals, no display to wait for and nothing to bound: the
// start is the browser's.
void PrepareStart()
{
}

void QuitSdlAtExit()
{
    CallAtExit(SDL_Quit);
}

int StartSdlVideo(bool /*takesText*/)
{
    // The browser composes text itself, for every program.
    return SDL_InitSubSystem(SDL_INIT_VIDEO);
}

void BeforeWindowOpens()
{
    EnableGlExtensionsOnFirstUse();
}

// WebGL's context takes what it can of them and ignores the rest.
void AdjustGlAttributes() {}

// The seam's own signature: the desktop fills the surface.
// cppcheck-suppress constParameter
bool TakeNewWindow(SDL_Surface* surface)
{
    if (!surface) {
        return false; // SDL has said why
    }
    // Without WebGL the browser's SDL still answers with a surface, one
    // without a context. The canvas is WebGL's alone: there are no pixels
    // to fill.
    if (emscripten_webgl_get_current_context() == 0) {
        SDL_SetError("this browser gives the page no WebGL");
        return false;
    }
    return true;
}

void PrintLine(const char* what, const char* why)
{
    PrintToConsole(what, why);
}

void LoadGlEntryPoints()
{
    // Emscripten's GLEW answers each of its flags when it is read, and its
    // glewInit does nothing: not calling it keeps GLEW's script off the page
    // of a program that does not use it.
}

void AfterWindowOpens()
{
    FollowCanvasSize();
}

bool SwitchPlatformFullscreen(SDL_Surface* /*surface*/)
{
    if (!SwitchCanvasFullscreen()) {
        SDL_SetError("the browser offers no fullscreen to this page");
        return false;
    }
    return true;
}

void FollowWindowSize(int width, int height)
{
    // The canvas's buffer has its new size already (FollowCanvasSize).
    GiveViewport(width, height);
}

void PresentFrame()
{
    // The browser presents what was drawn once the animation frame's
    // callback returns.
    SDL_GL_SwapBuffers();
}

bool QuitFromOutside()
{
    // A page's only quits are the program's own.
    return false;
}

int SetPlatformSwapInterval(int interval)
{
    // The browser's frames always wait for the display: an interval of n
    // draws on every n-th of them (platform/web/web_loop.cpp reads it).
    settings.swapInterval = interval > 0 ? interval : 1;
    emscripten_set_main_loop_timing(EM_TIMING_RAF, settings.swapInterval);
    return settings.swapInterval;
}

void GetPlatformDrawableSize(int& width, int& height)
{
    width = 0;
    height = 0;
    emscripten_webgl_get_drawing_buffer_size(emscripten_webgl_get_current_context(), &width,
                                             &height);
}

bool KeyUpQueued(SDLKey key)
{
    return KeyUpWaits(key, SDL_KEYUP, offsetof(SDL_KeyboardEvent, keysym.sym)) != 0;
}

} // namespace vantrel
