// What the start left running, ended with it when the start ends early.
// Called from signal handlers: nothing here allocates, and /proc is read
// with open and read.
#include "platform/posix/posix_start_parts.h"

#include <array>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vantrel {

namespace {

char* AppendText(char* at, const char* text)
{
    while (*text != '\0') {
        *at++ = *text++;
    }
    *at = '\0';
    return at;
}

char* AppendNumber(char* at, long number)
{
    std::array<char, 24> digits = {};
    char* digit = digits.data() + digits.size() - 1; // ends in the terminator
    do {
        *--digit = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number > 0);
    return AppendText(at, digit);
}

// The /proc file of `pid`'s children into `pids`; how many it held.
int ChildrenOf(pid_t pid, std::array<pid_t, 256>& pids)
{
    std::array<char, 64> path = {};
    char* at = AppendNumber(AppendText(path.data(), "/proc/"), pid);
    AppendText(AppendNumber(AppendText(at, "/task/"), pid), "/children");
    const int fd = open(path.data(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    std::array<char, 2048> text = {};
    if (read(fd, text.data(), text.size() - 1) < 0) {
        text[0] = '\0';
    }
    close(fd);
    int count = 0;
    pid_t child = 0;
    pid_t* out = pids.data();
    for (const char c : text) { // what read left is zeros: separators
        if (c >= '0' && c <= '9') {
            child = child * 10 + (c - '0');
        } else if (child > 0 && count < static_cast<int>(pids.size())) {
            out[count++] = child;
            child = 0;
        }
    }
    return count;
}

// Stopped first, so that it starts nothing more while its own are found.
// The depth is bounded, and the walk allocates nothing: a handler's own.
void EndTree(pid_t pid, int depth) // NOLINT(misc-no-recursion)
{
    kill(pid, SIGSTOP);
    std::array<pid_t, 256> children = {};
    const int count = depth < 8 ? ChildrenOf(pid, children) : 0;
    const pid_t* child = children.data();
    for (int i = 0; i < count; ++i) {
        EndTree(child[i], depth + 1);
    }
    kill(pid, SIGKILL);
}

} // namespace

void Say(int fd, const char* text)
{
    ssize_t written = write(fd, text, strlen(text));
    (void)written; // nothing to be done about a closed stream
}

// What the start left running: libdbus's dbus-launch, waiting on the same
// silent display, would otherwise outlive the program for as long as the
// display stays silent, and whatever it forked with it.
void EndDescendants()
{
    std::array<pid_t, 256> children = {};
    const int count = ChildrenOf(getpid(), children);
    const pid_t* child = children.data();
    for (int i = 0; i < count; ++i) {
        EndTree(child[i], 1);
    }
}

void EndStart(int fd, const char* line)
{
    Say(fd, line);
    EndDescendants();
    _exit(1);
}

} // namespace vantrel
