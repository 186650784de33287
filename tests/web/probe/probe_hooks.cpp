// A program of the web tests' own: it tells on standard output (the
// console) what its hooks see; with "slow" among its arguments it takes
// 150 ms over each frame, with "errors" it tells the error texts SDL makes
// of a few formats, with "swap2" it sets a swap interval of 2, with
// "madeup" it pushes a key-down and a key-up of its own, with
// "extensions=WAY" it reaches an extension of the context before anything
// else does, in one of the ways a program can, with "files" it writes a
// file and reads it back, with "depth" its run asks for a depth buffer
// and no multisampling, the other way round from its declaration, and with
// "throw=start", "throw=frame", "throw=abort" or "throw=key" a hook fails
// as programs do: StartApp's script throws, DrawFrame throws a C++
// exception or calls abort(), or the first key down traps.
#include <vantrel/vantrel.h>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

EM_JS(void, ThrowFromScript, (), { throw new Error('thrown by the probe'); });

namespace {

bool slowFrames = false;
// Where the run fails: "start", "frame", "key" or nowhere.
std::string throwIn;

// Each is told as "error text: ...".
void TellErrorTexts()
{
    SDL_SetError("%s, %d, %i, %u, %s", "text", -42, 7, 4000000000u, static_cast<char*>(nullptr));
    printf("error text: %s\n", SDL_GetError());
    SDL_SetError("%x %X %o %c %p %%", 255u, 255u, 8u, 'z', static_cast<void*>(nullptr));
    printf("error text: %s\n", SDL_GetError());
    SDL_SetError("%f %.3f %.1f %.0f", 1.5, -3.14159, 1e3, 7.25);
    printf("error text: %s\n", SDL_GetError());
    SDL_SetError("%5d|%-3s|%lld|%lu|%zu|%hhu", 12, "ab", -9000000000LL, 70000ul, sizeof(int), 300);
    printf("error text: %s\n", SDL_GetError());
    // The double's exact value rounded, at any size, as C writes it.
    SDL_SetError("%f|%.2f", 123456789012.345, 1e19);
    printf("error text: %s\n", SDL_GetError());
}

// A texture of floats (OES_texture_float) takes its texel.
bool FloatTextureUploads()
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const std::array<float, 4> texel = {1.0f, 0.5f, 0.25f, 1.0f};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_FLOAT, texel.data());
    return glGetError() == GL_NO_ERROR;
}

// "string" reads GL_EXTENSIONS first, "enable" asks Emscripten for one,
// "function" calls an extension's function (OES_vertex_array_object's)
// unasked, and "type" hands a core function an extension's type unasked.
bool ExtensionWorks(const char* way)
{
    if (std::strcmp(way, "string") == 0) {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): GL's text is GLubytes
        const char* listed = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        return listed && std::strstr(listed, "OES_texture_float") && FloatTextureUploads();
    }
    if (std::strcmp(way, "enable") == 0) {
        return emscripten_webgl_enable_extension(emscripten_webgl_get_current_context(),
                                                 "OES_texture_float") &&
               FloatTextureUploads();
    }
    if (std::strcmp(way, "function") == 0) {
        GLuint array = 0;
        glGenVertexArrays(1, &array);
        glBindVertexArray(array);
        return array != 0 && glGetError() == GL_NO_ERROR;
    }
    return FloatTextureUploads();
}

// Told as "file: ..." with what it read back.
void TellFileReadBack()
{
    const char* path = "/tmp/probe.txt";
    std::ofstream(path) << "written and read back\n";
    std::string text = "nothing";
    std::ifstream read(path);
    std::getline(read, text);
    printf("file: %s\n", text.c_str());
}

} // namespace

int ConfigureProgram(int argc, char** argv, VantrelSettings* settings)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "depth") == 0) {
            settings->depthBits = 16;
            settings->samples = 0;
        }
    }
    return VANTREL_RUN;
}

bool PrepareGl()
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    const char* prefix = "extensions=";
    for (int i = 1; i < programArgc; ++i) {
        if (std::strncmp(programArgv[i], prefix, std::strlen(prefix)) == 0) {
            const char* way = programArgv[i] + std::strlen(prefix);
            printf("extension %s: %s\n", way, ExtensionWorks(way) ? "works" : "fails");
        }
    }
    return true;
}

bool StartApp()
{
    SDL_EnableUNICODE(1);
    for (int i = 1; i < programArgc; ++i) {
        printf("argument %d: %s\n", i, programArgv[i]);
        slowFrames = slowFrames || std::strcmp(programArgv[i], "slow") == 0;
        if (std::strcmp(programArgv[i], "errors") == 0) {
            TellErrorTexts();
        }
        if (std::strcmp(programArgv[i], "madeup") == 0) {
            SDL_Event event = {};
            event.type = SDL_KEYDOWN;
            event.key.keysym.sym = SDLK_b;
            SDL_PushEvent(&event);
            event.type = SDL_KEYUP;
            SDL_PushEvent(&event);
        }
        if (std::strcmp(programArgv[i], "files") == 0) {
            TellFileReadBack();
        }
        if (std::strcmp(programArgv[i], "swap2") == 0) {
            printf("swap interval %d\n", SetSwapInterval(2));
        }
        if (std::strncmp(programArgv[i], "throw=", 6) == 0) {
            throwIn = programArgv[i] + 6;
        }
    }
    if (throwIn == "start") {
        ThrowFromScript();
    }
    return true;
}

void ResizeViewport(int width, int height)
{
    glViewport(0, 0, width, height);
    printf("viewport %dx%d\n", width, height);
}

void DrawFrame(SDL_Surface* /*surface*/)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const double end = emscripten_get_now() + (slowFrames ? 150.0 : 0.0);
    while (emscripten_get_now() < end) {
    }
    if (throwIn == "frame") {
        throw std::runtime_error("frame");
    }
    if (throwIn == "abort") {
        std::abort();
    }
}

void OnEvent(const SDL_Event& event)
{
    if (event.type == SDL_KEYDOWN && throwIn == "key") {
        __builtin_trap();
    }
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
        printf("key %s %d text %u\n", event.type == SDL_KEYDOWN ? "down" : "up",
               static_cast<int>(event.key.keysym.sym), static_cast<unsigned>(event.key.keysym.unicode));
    } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
        printf("button %s %d at %d,%d\n", event.type == SDL_MOUSEBUTTONDOWN ? "down" : "up",
               event.button.button, event.button.x, event.button.y);
    } else if (event.type == SDL_MOUSEMOTION) {
        printf("motion to %d,%d buttons %u\n", event.motion.x, event.motion.y,
               static_cast<unsigned>(event.motion.state));
    } else if (event.type == SDL_VIDEORESIZE) {
        printf("resize %dx%d\n", event.resize.w, event.resize.h);
    } else if (event.type == SDL_ACTIVEEVENT) {
        printf("active state %d gain %d\n", event.active.state, event.active.gain);
    }
}

void OnMouseDrag(Sint16 xrel, Sint16 yrel)
{
    printf("drag %d,%d\n", xrel, yrel);
}

void StopApp()
{
    printf("stopped\n");
}
