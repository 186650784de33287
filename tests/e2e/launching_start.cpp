// Preloaded into the program under test: SDL's start launches processes and
// waits on them, as SDL2's libdbus launches dbus-launch and waits for it on
// a display that never answers. One is launched from the main thread (with a
// child of its own), one from another thread, which lives on: proc(5) lists
// a process's children by the thread that made them.
#include <csignal>
#include <cstdint>
#include <pthread.h>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace {

void Launch(const char* script)
{
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast)
    char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(script),
                    nullptr};
    pid_t pid = 0;
    posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv, environ);
}

void* LaunchAndLiveOn(void* /*unused*/)
{
    Launch("exec sleep 1002");
    for (;;) {
        pause();
    }
}

} // namespace

extern "C" int SDL_Init(std::uint32_t /*flags*/)
{
    Launch("sleep 1001 & exec sleep 1000");
    pthread_t thread;
    pthread_create(&thread, nullptr, LaunchAndLiveOn, nullptr);
    // For the test, which signals the program only once all are launched.
    static const char line[] = "launching_start: waiting on what it launched\n";
    [[maybe_unused]] const ssize_t said = write(STDERR_FILENO, line, sizeof line - 1);
    for (;;) {
        pause();
    }
}
