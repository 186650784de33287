// A platform that only links: every entry core/platform.h asks of one, and
// the SDL functions the core calls, each answering failure, so that the
// core's objects link into a program where no SDL 1.2 is built for the
// target (the core as PE links it).
#include "core/platform.h"

namespace vantrel {

void SecureStandardStreams() {}
void PrepareStart() {}
int StartSdlVideo(bool /*takesText*/) { return -1; }
void QuitSdlAtExit() {}
void PrintLine(const char* /*what*/, const char* /*why*/) {}
void BeforeWindowOpens() {}
void AdjustGlAttributes() {}
bool TakeNewWindow(SDL_Surface* /*surface*/) { return false; }
void AfterWindowOpens() {}
void LoadGlEntryPoints() {}
bool SwitchPlatformFullscreen(SDL_Surface* /*surface*/) { return false; }
void FollowWindowSize(int /*width*/, int /*height*/) {}
void KeepWindowLimits() {}
int SetPlatformSwapInterval(int /*interval*/) { return -1; }
void GetPlatformDrawableSize(int& width, int& height) { width = height = 0; }
void PresentFrame() {}
bool KeyUpQueued(SDLKey /*key*/) { return false; }
bool QuitFromOutside() { return false; }
void RunEventLoop() {}

} // namespace vantrel

int SDL_Init(Uint32 /*flags*/) { return -1; }
char* SDL_GetError() { return nullptr; }
void SDL_ClearError() {}
void SDL_SetError(const char* /*format*/, ...) {}
int SDL_EnableKeyRepeat(int /*delay*/, int /*interval*/) { return -1; }
Uint8 SDL_GetAppState() { return 0; }
Uint8* SDL_GetKeyState(int* /*count*/) { return nullptr; }
int SDL_PushEvent(SDL_Event* /*event*/) { return -1; }
int SDL_GL_LoadLibrary(const char* /*path*/) { return -1; }
int SDL_GL_SetAttribute(SDL_GLattr /*attribute*/, int /*value*/) { return -1; }
SDL_Surface* SDL_SetVideoMode(int /*w*/, int /*h*/, int /*bpp*/, Uint32 /*flags*/) { return nullptr; }
SDL_Surface* SDL_GetVideoSurface() { return nullptr; }
void SDL_WM_SetCaption(const char* /*title*/, const char* /*icon*/) {}
