/* The tests' own program in C, as a ported C program is: options read
 * before SDL starts (usage without a display), an icon, a stencil buffer,
 * multisampling with -samples, the swap interval set at run time, Escape
 * and the close taken with -takes, SDL's key repeat turned off with
 * -norepeat, and text taken with F1 left to the skeleton. It reports on
 * standard output what it asked for and got, every key-down and key-up,
 * every viewport, and the drawable's size when d is pressed. */
#include <vantrel/vantrel.h>

#include <GL/gl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static bool keyRepeatOff = false;

static int Usage(const char* name)
{
    printf("usage: %s [-h] [-fullscreen] [-noframe] [-stencil bits] [-samples count] [-takes]"
           " [-norepeat]\n",
           name);
    return 0;
}

int ConfigureProgram(int argc, char** argv, VantrelSettings* settings)
{
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "-h") == 0) {
            return Usage(argv[0]);
        } else if (strcmp(argv[i], "-fullscreen") == 0) {
            settings->fullscreen = true;
        } else if (strcmp(argv[i], "-noframe") == 0) {
            settings->borderless = true;
        } else if (strcmp(argv[i], "-stencil") == 0 && i + 1 < argc) {
            settings->stencilBits = atoi(argv[++i]);
        } else if (strcmp(argv[i], "-samples") == 0 && i + 1 < argc) {
            settings->samples = atoi(argv[++i]);
        } else if (strcmp(argv[i], "-takes") == 0) {
            settings->takesEscape = settings->takesClose = true;
        } else if (strcmp(argv[i], "-norepeat") == 0) {
            keyRepeatOff = true;
        }
    }
    return VANTREL_RUN;
}

/* An icon, which SDL takes only before the window opens. */
void PrepareWindow(void)
{
    SDL_Surface* icon = SDL_CreateRGBSurface(SDL_SWSURFACE, 16, 16, 32, 0xff0000, 0xff00, 0xff, 0);
    if (icon) {
        SDL_FillRect(icon, NULL, SDL_MapRGB(icon->format, 255, 160, 0));
        SDL_WM_SetIcon(icon, NULL);
        SDL_FreeSurface(icon);
    }
}

bool PrepareGl(void)
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    return true;
}

void ResizeViewport(int width, int height)
{
    glViewport(0, 0, width, height);
    printf("viewport %dx%d\n", width, height);
    fflush(stdout);
}

void DrawFrame(SDL_Surface* surface)
{
    (void)surface;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

bool StartApp(void)
{
    SDL_EnableUNICODE(1);
    if (keyRepeatOff) {
        SDL_EnableKeyRepeat(0, 0);
    }
    int stencil = 0;
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
    int samples = 0;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
    const int obtained = SetSwapInterval(1);
    int reported = -1;
    SDL_GL_GetAttribute(SDL_GL_SWAP_CONTROL, &reported);
    int width = 0;
    int height = 0;
    GetDrawableSize(&width, &height);
    printf("stencil %d\nsamples %d\nswap interval %d, SDL says %d\ndrawable %dx%d\n", stencil,
           samples, obtained, reported, width, height);
    fflush(stdout);
    return true;
}

void OnEvent(const SDL_Event* event)
{
    if (event->type == SDL_KEYDOWN || event->type == SDL_KEYUP) {
        printf("%s %d\n", event->type == SDL_KEYDOWN ? "down" : "up", event->key.keysym.sym);
        if (event->type == SDL_KEYDOWN && event->key.keysym.sym == SDLK_q) {
            RequestQuit();
        }
        if (event->type == SDL_KEYDOWN && event->key.keysym.sym == SDLK_d) {
            int width = 0;
            int height = 0;
            GetDrawableSize(&width, &height);
            printf("drawable now %dx%d\n", width, height);
        }
    } else if (event->type == SDL_QUIT) {
        printf("quit\n");
    }
    fflush(stdout);
}
