// A minimal Emscripten program: WebGL through Emscripten's own HTML5 API,
// without SDL, its canvas cleared to black at once and then on every
// animation frame, on a page of vantrel's, so that what it takes over the
// raw page is Emscripten's runtime alone: the floor of any program built
// with it.
#include <GLES2/gl2.h>
#include <emscripten.h>
#include <emscripten/html5.h>

static void Frame()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

int main()
{
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = false;
    attributes.antialias = false;
    // Nothing but its clears: no extension to enable, one getExtension each.
    attributes.enableExtensionsByDefault = false;
    // The raw page's size, which the page's canvas does not have.
    emscripten_set_canvas_element_size("#canvas", 640, 480);
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0) {
        return 1;
    }
    emscripten_webgl_make_context_current(context);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    Frame();
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}
