// The benchmark's GLFW peer on the web: Emscripten's own GLFW port opens a
// 640x480 window on the page's canvas and clears it to black on every
// animation frame, as vantrel does.
#include <GLFW/glfw3.h>
#include <emscripten.h>

static void Frame()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

int main()
{
    if (!glfwInit()) {
        return 1;
    }
    GLFWwindow* window = glfwCreateWindow(640, 480, "GLFW peer", nullptr, nullptr);
    if (!window) {
        return 1;
    }
    glfwMakeContextCurrent(window);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}
