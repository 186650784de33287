// The web's display: the page's canvas is the window, WebGL its context.
// The canvas follows the page (its CSS size), and its drawing buffer has as
// many pixels as the screen gives that size, at any devicePixelRatio or page
// zoom, so that the picture is sharp; each change reaches the loop as an
// SDL_VIDEORESIZE with the buffer's size in pixels.
#include "display/display.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>

SDL_Surface* screen = nullptr;

namespace vantrel {

namespace {

const int windowDepth = 32;
const Uint32 windowFlags = SDL_HWSURFACE | SDL_OPENGL | SDL_RESIZABLE;

void RequestGlAttributes()
{
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (multisampleSamples > 0) {
        // WebGL offers antialiasing, not a number of samples: the browser
        // picks how many.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisampleSamples);
    }
    // WebGL has no stereo buffer: a program that asks for stereo first gets
    // mono, as on a driver without stereo visuals.
}

} // namespace

} // namespace vantrel

// The canvas's size in device pixels, from a ResizeObserver: its
// device-pixel-content-box where the browser gives it (exact), else the CSS
// size times devicePixelRatio. The buffer is set to it, and the loop hears
// of it as a resize.
EM_JS(void, FollowCanvasSize, (), {
    var canvas = Module['canvas'];
    function Resized(width, height) {
        width = Math.max(1, Math.round(width));
        height = Math.max(1, Math.round(height));
        if (canvas.width == width && canvas.height == height) return;
        canvas.width = width;
        canvas.height = height;
        Module['_VantrelCanvasResized'](width, height);
    }
    var observer = new ResizeObserver(function(entries) {
        var entry = entries[entries.length - 1];
        if (entry.devicePixelContentBoxSize) {
            var box = entry.devicePixelContentBoxSize[0];
            Resized(box.inlineSize, box.blockSize);
        } else {
            var ratio = window.devicePixelRatio || 1;
            Resized(entry.contentRect.width * ratio, entry.contentRect.height * ratio);
        }
    });
    try {
        observer.observe(canvas, {box: 'device-pixel-content-box'});
    } catch (e) {
        observer.observe(canvas);
    }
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

extern "C" EMSCRIPTEN_KEEPALIVE void VantrelCanvasResized(int width, int height)
{
    SDL_Event event = {};
    event.type = SDL_VIDEORESIZE;
    event.resize.w = width;
    event.resize.h = height;
    SDL_PushEvent(&event);
}

namespace vantrel {

void PrepareVideoDriver()
{
}

int StartSdlVideo(bool /*takesText*/)
{
    // The browser composes text itself, and every program gets it.
    return SDL_InitSubSystem(SDL_INIT_VIDEO);
}

bool LinkedToClassicSdl()
{
    return false;
}

void OpenVideoSurface()
{
    screen = nullptr;
    RequestGlAttributes();
    screen = SDL_SetVideoMode(windowWidth, windowHeight, windowDepth, windowFlags);
    // Without WebGL the browser's SDL still answers with a surface, one
    // without a context.
    if (screen && emscripten_webgl_get_current_context() == 0) {
        SDL_SetError("this browser gives the page no WebGL");
        screen = nullptr;
    }
    if (!screen) {
        printf("Unable to open screen surface: %s\n", SDL_GetError());
        exit(1);
    }
    SDL_WM_SetCaption(windowCaption, nullptr);
    FollowCanvasSize();
}

void SetFirstViewport()
{
    ResizeViewport(windowWidth, windowHeight);
}

void SwitchFullscreen()
{
    if (!SwitchCanvasFullscreen()) {
        SDL_SetError("the browser offers no fullscreen here");
        printf("Unable to toggle fullscreen: %s\n", SDL_GetError());
    }
}

void PresentFrame()
{
    // The browser presents what was drawn once the animation frame's
    // callback returns.
}

void FollowWaylandDrawable()
{
}

void FollowWindowSize(int width, int height)
{
    ResizeViewport(width, height);
}

void EndIfCompositorLost()
{
}

} // namespace vantrel
