// What the start launched, ended with it when the start ends early: the
// children that appeared once the start's watch began (libdbus's
// dbus-launch, SDL2's), of whichever thread, and theirs; never those the
// program had before (its hooks' own, or those it was started with). Called
// from signal handlers: nothing here allocates, /proc is read with open,
// read and getdents64, and each process is held by a pidfd, so that a pid
// reused meanwhile is never signalled.
#include "platform/posix/posix_start_parts.h"

#include <array>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vantrel {

namespace {

using Pids = std::array<pid_t, 256>;

Pids spared = {};
int sparedCount = 0;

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

// The numbers in the file at `path`, at most what `pids` holds from `count`
// on; the new count.
int ReadPids(const char* path, Pids& pids, int count)
{
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return count;
    }
    std::array<char, 2048> text = {};
    if (read(fd, text.data(), text.size() - 1) < 0) {
        text[0] = '\0';
    }
    close(fd);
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

// The thread ids of `pid` (a directory of /proc read with getdents64).
int ThreadsOf(pid_t pid, Pids& threads)
{
    std::array<char, 64> path = {};
    AppendText(AppendNumber(AppendText(path.data(), "/proc/"), pid), "/task");
    const int fd = open(path.data(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    int count = 0;
    alignas(8) std::array<char, 4096> entries = {};
    for (;;) {
        const long got = syscall(SYS_getdents64, fd, entries.data(), entries.size());
        if (got <= 0) {
            break;
        }
        for (long at = 0; at < got;) {
            const char* entry = entries.data() + at;
            unsigned short length = 0;
            memcpy(&length, entry + 16, sizeof length); // d_reclen, after d_ino and d_off
            const char* name = entry + 19;              // d_name, after d_type
            if (name[0] >= '0' && name[0] <= '9' && count < static_cast<int>(threads.size())) {
                pid_t tid = 0;
                for (const char* digit = name; *digit >= '0' && *digit <= '9'; ++digit) {
                    tid = tid * 10 + (*digit - '0');
                }
                threads[count++] = tid;
            }
            at += length;
        }
    }
    close(fd);
    return count;
}

// The children of every thread of `pid`: proc(5) lists them per thread.
int ChildrenOf(pid_t pid, Pids& children)
{
    Pids threads = {};
    const int threadCount = ThreadsOf(pid, threads);
    int count = 0;
    for (int i = 0; i < threadCount; ++i) {
        std::array<char, 96> path = {};
        char* at = AppendNumber(AppendText(path.data(), "/proc/"), pid);
        AppendText(AppendNumber(AppendText(at, "/task/"), threads[i]), "/children");
        count = ReadPids(path.data(), children, count);
    }
    return count;
}

// The parent of `pid` as /proc tells it now, or -1.
pid_t ParentOf(pid_t pid)
{
    std::array<char, 64> path = {};
    AppendText(AppendNumber(AppendText(path.data(), "/proc/"), pid), "/stat");
    const int fd = open(path.data(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    std::array<char, 512> text = {};
    const ssize_t got = read(fd, text.data(), text.size() - 1);
    close(fd);
    // "pid (name) state ppid ...": the name may hold anything but ends at
    // the last parenthesis.
    const char* end = got > 0 ? strrchr(text.data(), ')') : nullptr;
    if (!end || strlen(end) < 5) {
        return -1;
    }
    pid_t parent = 0;
    for (const char* digit = end + 4; *digit >= '0' && *digit <= '9'; ++digit) {
        parent = parent * 10 + (*digit - '0');
    }
    return parent;
}

// A pidfd for `pid` while it is still `parent`'s child, or -1. The pidfd
// names the process that had the pid as it was opened; that one is still
// alive after the look at its parent (a signal 0 through the pidfd
// reaches it), so the look was about it.
int HoldChild(pid_t pid, pid_t parent)
{
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0) {
        return -1;
    }
    if (ParentOf(pid) != parent || syscall(SYS_pidfd_send_signal, pidfd, 0, nullptr, 0) != 0) {
        close(pidfd);
        return -1;
    }
    return pidfd;
}

bool Spared(pid_t pid)
{
    for (int i = 0; i < sparedCount; ++i) {
        if (spared[i] == pid) {
            return true;
        }
    }
    return false;
}

// Stopped first, so that it starts nothing more and reaps none of its own
// while they are found. The depth is bounded, and the walk allocates
// nothing: a handler's own.
void EndTree(pid_t pid, pid_t parent, int depth) // NOLINT(misc-no-recursion)
{
    const int pidfd = HoldChild(pid, parent);
    if (pidfd < 0) {
        return;
    }
    syscall(SYS_pidfd_send_signal, pidfd, SIGSTOP, nullptr, 0);
    Pids children = {};
    const int count = depth < 8 ? ChildrenOf(pid, children) : 0;
    for (int i = 0; i < count; ++i) {
        EndTree(children[i], pid, depth + 1);
    }
    syscall(SYS_pidfd_send_signal, pidfd, SIGKILL, nullptr, 0);
    close(pidfd);
}

} // namespace

void Say(int fd, const char* text)
{
    ssize_t written = write(fd, text, strlen(text));
    (void)written; // nothing to be done about a closed stream
}

void SpareChildrenNow()
{
    sparedCount = ChildrenOf(getpid(), spared);
}

// What the start launched: libdbus's dbus-launch, waiting on the same
// silent display, would otherwise outlive the program for as long as the
// display stays silent, and whatever it forked with it.
void EndDescendants()
{
    Pids children = {};
    const int count = ChildrenOf(getpid(), children);
    for (int i = 0; i < count; ++i) {
        if (!Spared(children[i])) {
            EndTree(children[i], getpid(), 1);
        }
    }
}

void EndStart(int fd, const char* line)
{
    Say(fd, line);
    EndDescendants();
    _exit(1);
}

} // namespace vantrel
