/* SDL 1.2's mutexes on Windows, as critical sections: windows-deps.sh
 * builds the classic SDL 1.2.15 with this file in place of its own
 * src/thread/win32/SDL_sysmutex.c, which made each mutex a kernel object.
 * SDL locks its event queue's mutex on every look at the queue, so a
 * kernel mutex cost a program two system calls a poll, every frame: under
 * wine, two round trips to the wineserver, a tenth of the frame rate of a
 * loop that only clears and swaps. A critical section takes no system call
 * unless another thread holds it. Both are recursive, as SDL 1.2's mutexes
 * must be, and neither is shared with another process, which SDL's never
 * are. */
#include "SDL_config.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "SDL_mutex.h"

struct SDL_mutex {
	CRITICAL_SECTION section;
};

SDL_mutex *SDL_CreateMutex(void)
{
	SDL_mutex *mutex = (SDL_mutex *)SDL_malloc(sizeof(*mutex));
	if ( !mutex ) {
		SDL_OutOfMemory();
		return NULL;
	}
	InitializeCriticalSection(&mutex->section);
	return mutex;
}

void SDL_DestroyMutex(SDL_mutex *mutex)
{
	if ( mutex ) {
		DeleteCriticalSection(&mutex->section);
		SDL_free(mutex);
	}
}

int SDL_mutexP(SDL_mutex *mutex)
{
	if ( mutex == NULL ) {
		SDL_SetError("Passed a NULL mutex");
		return -1;
	}
	EnterCriticalSection(&mutex->section);
	return 0;
}

int SDL_mutexV(SDL_mutex *mutex)
{
	if ( mutex == NULL ) {
		SDL_SetError("Passed a NULL mutex");
		return -1;
	}
	LeaveCriticalSection(&mutex->section);
	return 0;
}
