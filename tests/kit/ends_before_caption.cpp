// Preloaded into the program under test: its window is open and shown, but
// the program ends before captioning it, as one whose GL context is refused
// after its window was mapped does. A child holds the X connection a while
// longer, as a loaded X server is slow to take a window away once its
// client has gone.
#include <cstdio>
#include <unistd.h>

extern "C" void SDL_WM_SetCaption(const char* /*title*/, const char* /*icon*/)
{
    sleep(1);
    printf("Unable to open screen surface: ended before the caption\n");
    fflush(stdout);
    if (fork() == 0) {
        sleep(2);
    }
    _exit(1);
}
