// Grown application hooks: the buffer PrepareGl made is freed at the stop,
// and keys of the program's own come through the event hook: W switches
// wireframe, Q quits. Its helpers are named as the skeleton's own are.
#include "scene_state.h"

#include <vantrel/vantrel.h>

bool StartApp()
{
    appActive = true;
    mouseFocus = true;
    inputFocus = true;
    triangleTurn = 0.0f;
    return true;
}

void StopApp()
{
    if (vertexBuffer) {
        glDeleteBuffers(1, &vertexBuffer);
    }
}

// Answers the program's own keys.
void HandleKeys(SDL_Event* event)
{
    if (event->key.keysym.sym == SDLK_w) {
        wireframe = !wireframe;
    } else if (event->key.keysym.sym == SDLK_q) {
        RequestQuit();
    }
}

// Counts the events the program has seen.
void WaitForEvent()
{
    ++eventsSeen;
}

void OnEvent(const SDL_Event& event)
{
    WaitForEvent();
    if (event.type == SDL_KEYDOWN) {
        SDL_Event copy = event;
        HandleKeys(&copy);
    }
}
