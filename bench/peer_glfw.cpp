// A peer a user might pick instead: the same loop on GLFW, polling while
// shown and waiting for events while iconified.
#include <GLFW/glfw3.h>

#include <csignal>
#include <cstdio>

namespace {

// A signal handler may portably write to this type; volatile makes the loop read it afresh on each
// pass.
volatile sig_atomic_t stopping = 0;

void OnTerminate(int)
{
    stopping = 1;
}

} // namespace

int main()
{
    signal(SIGTERM, OnTerminate);
    if (!glfwInit()) {
        fprintf(stderr, "GLFW peer: no display\n");
        return 1;
    }
    glfwWindowHint(GLFW_RED_BITS, 8);
    glfwWindowHint(GLFW_GREEN_BITS, 8);
    glfwWindowHint(GLFW_BLUE_BITS, 8);
    glfwWindowHint(GLFW_DEPTH_BITS, 16);
    glfwWindowHint(GLFW_DOUBLEBUFFER, GLFW_TRUE);
    GLFWwindow* window = glfwCreateWindow(640, 480, "GLFW peer", nullptr, nullptr);
    if (!window) {
        fprintf(stderr, "GLFW peer: no window\n");
        return 1;
    }
    glfwMakeContextCurrent(window);
    // Without this the frame rate could be held to the display's refresh.
    glfwSwapInterval(0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glViewport(0, 0, 640, 480);

    // SIGTERM leaves through this test, so main returns normally and exit-time code, such as the
    // preloaded counter's report, still runs.
    while (!stopping && !glfwWindowShouldClose(window)) {
        if (glfwGetWindowAttrib(window, GLFW_ICONIFIED)) {
            // Sleeps until an event arrives. The signal handler posts none, so stopping is seen
            // once something such as the window's return wakes the loop.
            glfwWaitEvents();
            continue;
        }
        glfwPollEvents();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glfwSwapBuffers(window);
    }
    glfwTerminate();
    return 0;
}
