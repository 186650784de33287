/*
 * Starts programs with fork and execvp, ends them within a bound, and reads their state from
 * /proc. Spawn returns a Process, which Running updates by polling waitpid; WaitForExit and Stop
 * build on Running, and Reap records the end. A locked set of spawned pids lets Orphans tell
 * Spawn's children from processes that came over after AdoptOrphans, and EndOrphans wraps those in
 * Process objects to end them the same way. The measuring functions take a bare pid, so they work
 * on processes that Spawn did not start too.
 */
#include "process.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <dirent.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// For the child between fork and exec. Until Spawn has redirected the streams the message goes to
// the driver's own standard error, afterwards to the child's error file.
[[noreturn]] void ChildFails(const char* what)
{
    dprintf(STDERR_FILENO, "end-to-end driver: %s: %s\n", what, strerror(errno));
    // Not exit(): that would run the driver's exit handlers and flush its copied stdio buffers a
    // second time from the child.
    _exit(127);
}

// The children Spawn started and the driver has not reaped yet. Drivers
// that run desktops side by side (the benchmark's) spawn and reap from a
// thread each: every use holds the lock.
std::set<pid_t> spawned;
std::mutex spawnedLock;

void NoteSpawned(pid_t pid)
{
    const std::lock_guard<std::mutex> hold(spawnedLock);
    spawned.insert(pid);
}

// Once waitpid has returned a pid, the kernel may give the number to another process. Left in the
// set, it would hide a later orphan of the same number from Orphans.
void NoteReaped(pid_t pid)
{
    const std::lock_guard<std::mutex> hold(spawnedLock);
    spawned.erase(pid);
}

bool WasSpawned(pid_t pid)
{
    const std::lock_guard<std::mutex> hold(spawnedLock);
    return spawned.count(pid) != 0;
}

// Takes the raw status from waitpid: an exit with 3 gives status 3 and signal 0, a death by
// SIGKILL gives status -1 and signal 9. For an orphan, which was never in the set, NoteReaped
// changes nothing.
void Reap(Process& process, int status)
{
    NoteReaped(process.pid);
    process.ended = true;
    process.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    process.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

} // namespace

// Needs at least one element in argv. Returns as soon as the fork is done, so a program that
// cannot be executed is no error here: it shows later as exit status 127.
Process Spawn(const std::vector<std::string>& argv, const std::vector<EnvChange>& env,
              const std::string& folder, int passFd, const std::vector<int>& closed)
{
    // Shared by all threads and folders, so that a second run of one program does not truncate the
    // first one's files. The first call, with "/usr/bin/weston", gives "1-weston.out"; for a name
    // without a slash rfind gives npos, and npos + 1 is 0, the whole name.
    static std::atomic<int> serial{0};
    Process process;
    const std::string stem = folder + "/" + std::to_string(++serial) + "-" +
                             argv.front().substr(argv.front().rfind('/') + 1);
    process.outputPath = stem + ".out";
    process.errorPath = stem + ".err";

    // Read before the fork, so that the child can tell whether its parent is still the driver.
    const pid_t parent = getpid();
    process.pid = fork();
    if (process.pid < 0) {
        throw std::runtime_error(std::string("fork: ") + strerror(errno));
    }
    if (process.pid == 0) {
        // The kernel sends this when the thread that forked ends, not just the whole driver: a
        // thread that calls Spawn has to outlive the children it starts.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) {
            _exit(127); // the driver died before the line above
        }
        const int out = open(process.outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(process.errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || in < 0) {
            ChildFails("open");
        }
        if (passFd != -1 && dup2(passFd, 3) < 0) {
            ChildFails("dup2");
        }
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        // The program gets its streams (and fd 3 where passed) and nothing
        // of the driver's: stray descriptors would take from a `ulimit -n`
        // a test gives it.
        close_range(passFd != -1 ? 4 : 3, ~0U, 0);
        // After the dup2 calls, which would open these numbers again. With 2 among them, a failing
        // execvp can leave no message, only its status of 127.
        for (int stream : closed) {
            close(stream);
        }
        // Applied in order, so the last entry for a name wins: callers put their defaults first
        // and overrides after them. A changed PATH also decides where execvp looks for the
        // program.
        for (const EnvChange& change : env) {
            if (change.second) {
                setenv(change.first.c_str(), change.second->c_str(), 1);
            } else {
                unsetenv(change.first.c_str());
            }
        }
        std::vector<char*> args;
        for (const std::string& arg : argv) {
            args.push_back(const_cast<char*>(arg.c_str()));
        }
        args.push_back(nullptr);
        // Returns only when it fails.
        execvp(args[0], args.data());
        ChildFails(args[0]);
    }
    NoteSpawned(process.pid);
    return process;
}

bool SignalProcess(pid_t pid, int signal)
{
    if (pid <= 0) {
        fprintf(stderr, "end-to-end driver: refused to send signal %d to pid %d\n", signal,
                static_cast<int>(pid));
        // Set after the fprintf, which may change errno itself. A refusal thus reads as EINVAL,
        // never as ESRCH, which a caller may take to mean that the target is gone.
        errno = EINVAL;
        return false;
    }
    return kill(pid, signal) == 0;
}

// Signal 0 sends nothing and only asks whether the group still has a process: false with errno
// ESRCH means that it has none.
bool SignalGroup(pid_t group, int signal)
{
    if (group <= 1) {
        fprintf(stderr, "end-to-end driver: refused to send signal %d to process group %d\n",
                signal, static_cast<int>(group));
        errno = EINVAL;
        return false;
    }
    return kill(-group, signal) == 0;
}

// Reaps the process when it finds it ended, hence the non-const reference. Later calls answer from
// the flag, as the pid may by then belong to another process. A copy of the Process has its own
// flag, so keep to one object.
bool Running(Process& process)
{
    // waitpid(0) would reap any child of the driver's group.
    if (process.ended || process.pid <= 0) {
        return false;
    }
    int status = 0;
    // WNOHANG makes this return 0 at once while the process runs. Only the pid itself counts as an
    // end; an error, -1, leaves it as running.
    if (waitpid(process.pid, &status, WNOHANG) == process.pid) {
        Reap(process, status);
        return false;
    }
    return true;
}

// The condition is tested before the clock, so a bound of 0 still makes one check.
bool WaitForExit(Process& process, Milliseconds bound)
{
    return WaitUntil([&] { return !Running(process); }, bound);
}

// Does nothing for a process already ended or never started (pid -1). The signals cannot hit a
// stranger: an ended child keeps its pid until it is reaped, and that happens only here and in
// Running.
void Stop(Process& process, Milliseconds grace)
{
    if (!Running(process)) {
        return;
    }
    SignalProcess(process.pid, SIGTERM);
    if (!WaitForExit(process, grace)) {
        SignalProcess(process.pid, SIGKILL);
        int status = 0;
        // May block without a bound, since SIGKILL cannot be caught or ignored.
        waitpid(process.pid, &status, 0);
        Reap(process, status);
    }
}

// Call it before starting children: a process is handed over at the moment its parent dies, and
// one orphaned earlier has gone to another reaper, where Orphans does not look.
void AdoptOrphans()
{
    prctl(PR_SET_CHILD_SUBREAPER, 1);
}

std::vector<pid_t> Orphans()
{
    // Orphans come to any thread of the driver's.
    std::vector<pid_t> orphans;
    DIR* tasks = opendir("/proc/self/task");
    for (dirent* task = tasks ? readdir(tasks) : nullptr; task; task = readdir(tasks)) {
        // Each thread's file lists the pids of its children, parted by blanks. The entries "." and
        // ".." have no such file, so ReadFile gives an empty text and the loop below adds nothing.
        std::istringstream children(
            ReadFile(std::string("/proc/self/task/") + task->d_name + "/children"));
        for (pid_t child = 0; children >> child;) {
            // The set is all that tells the two kinds apart: a child that EndOrphans must leave
            // alone has to be started through Spawn.
            if (!WasSpawned(child)) {
                orphans.push_back(child);
            }
        }
    }
    if (tasks) {
        closedir(tasks);
    }
    return orphans;
}

void EndOrphans(Milliseconds grace)
{
    std::vector<Process> orphans;
    for (const pid_t pid : Orphans()) {
        Process orphan;
        orphan.pid = pid;
        orphans.push_back(orphan);
    }
    // All at once: a bus and the process that watches it may each wait on
    // the other.
    for (Process& orphan : orphans) {
        SignalProcess(orphan.pid, SIGTERM);
    }
    // none_of stops at the first orphan still running, so those behind it may be reaped in a later
    // round or by the loop below.
    WaitUntil([&] {
        return std::none_of(orphans.begin(), orphans.end(),
                            [](Process& orphan) { return Running(orphan); });
    }, grace);
    // Returns at once for those already reaped. The others get a second SIGTERM, one check and
    // then SIGKILL, as their grace has been used up above.
    for (Process& orphan : orphans) {
        Stop(orphan, Milliseconds(0));
    }
}

double CpuSeconds(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name may hold blanks and parentheses: count from the last ')'.
    const size_t end = text.rfind(')');
    // No ')' at all means that the file could not be read, as when the process is gone.
    if (end == std::string::npos) {
        return -1;
    }
    // Skips the ") " so that the first word is field 3, the state. Fields 14 and 15 are user and
    // system time in clock ticks: with 100 ticks a second, 250 and 50 make 3.0 seconds.
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14) {
            utime = std::stoull(field);
        } else if (index == 15) {
            stime = std::stoull(field);
            break;
        }
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

namespace {

// A field of a /proc status file's text as it stands there, spaces
// trimmed; "?" where the file has none.
std::string FieldOf(const std::string& status, const std::string& field)
{
    std::istringstream lines(status);
    std::string line;
    while (std::getline(lines, line)) {
        // Matches at the start of the line only; otherwise "voluntary_ctxt_switches:" would also
        // be found inside "nonvoluntary_ctxt_switches:". Pass the field with its colon, so that no
        // longer name matches.
        if (line.rfind(field, 0) == 0) {
            const size_t start = line.find_first_not_of(" \t", field.size());
            return start == std::string::npos ? "" : line.substr(start);
        }
    }
    return "?";
}

// A field of a /proc status file that is a number; -1 where there is none.
long StatusField(const std::string& path, const std::string& field)
{
    const std::string text = FieldOf(ReadFile(path), field);
    char* end = nullptr;
    // Stops at the first character that is no digit: "1234 kB" gives 1234. For "?" or an empty
    // value it reads nothing, end stays at the start, and the result is -1.
    const long value = std::strtol(text.c_str(), &end, 10);
    return end != text.c_str() ? value : -1;
}

} // namespace

long ResidentKilobytes(pid_t pid)
{
    return StatusField("/proc/" + std::to_string(pid) + "/status", "VmRSS:");
}

long PeakResidentKilobytes(pid_t pid)
{
    return StatusField("/proc/" + std::to_string(pid) + "/status", "VmHWM:");
}

long VoluntaryContextSwitches(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (!folder) {
        return -1;
    }
    long total = 0;
    while (const dirent* entry = readdir(folder)) {
        if (entry->d_name[0] != '.') {
            const long switches =
                StatusField(tasks + "/" + entry->d_name + "/status", "voluntary_ctxt_switches:");
            // A thread that ended since readdir named it gives -1 and counts as 0. Its earlier
            // switches drop out too, so the total can fall between two calls.
            total += switches > 0 ? switches : 0;
        }
    }
    closedir(folder);
    return total;
}

// Can be negative when a thread ends during the interval. For a process gone before both readings
// it is -1 minus -1, 0, so a result of 0 alone does not prove that the process was there.
long WakeUpsOver(pid_t pid, Milliseconds interval)
{
    const long before = VoluntaryContextSwitches(pid);
    std::this_thread::sleep_for(interval);
    return VoluntaryContextSwitches(pid) - before;
}

long long OnCpuNanoseconds(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (!folder) {
        return -1;
    }
    long long total = 0;
    while (const dirent* entry = readdir(folder)) {
        long long onCpu = 0;
        if (entry->d_name[0] != '.' &&
            std::ifstream(tasks + "/" + entry->d_name + "/schedstat") >> onCpu) {
            total += onCpu;
        }
    }
    closedir(folder);
    return total;
}

namespace {

// Whether the process is a Windows program run by wine's loader.
bool UnderWine(pid_t pid)
{
    char exe[4096];
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    const ssize_t length = readlink(link.c_str(), exe, sizeof exe - 1);
    // readlink adds no terminating zero, so the length bounds the text; on failure the path is
    // empty and the answer false. The search for "/wine64" also finds "/wine64-preloader".
    const std::string path(exe, length > 0 ? static_cast<size_t>(length) : 0);
    return path.find("/wine64") != std::string::npos || path.find("/wine-preloader") != std::string::npos;
}

} // namespace

bool WaitsWithoutTimeout(pid_t pid)
{
    // The call's number and arguments, or "running".
    std::ifstream call("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    std::string descriptors, count, timeout;
    // "running" does not parse as a number, and a thread blocked outside a system call shows -1
    // with too few words after it: both end here, as does an unreadable file.
    if (!(call >> number >> std::hex >> descriptors >> count >> timeout)) {
        return false;
    }
#ifdef SYS_poll
    // The third argument is the timeout in milliseconds. The mask keeps the 32 bits of the int:
    // 0xffffffff becomes -1, no timeout, and 0x1388 becomes 5000, a timeout.
    if (number == SYS_poll) {
        // An int: any negative one waits for ever.
        return static_cast<int32_t>(std::stoull(timeout, nullptr, 16) & 0xffffffffU) < 0;
    }
#endif
    // A Windows program under wine waits for the wineserver's word in a
    // read of the server's pipe: the server keeps any timeout, and wakes the
    // thread when it runs out, which shows among its wake-ups.
    if (number == SYS_read) {
        return UnderWine(pid);
    }
    // ppoll takes a pointer to its timeout as third argument, and a null one means none.
    return number == SYS_ppoll && timeout == "0x0";
}

bool SleepsThrough(pid_t pid, Milliseconds interval)
{
    if (!WaitsWithoutTimeout(pid)) {
        return false;
    }
    // Read before the interval and again after it, so that the two readings enclose all of
    // WakeUpsOver's sleep.
    const long long onCpu = OnCpuNanoseconds(pid);
    const long wakeUps = WakeUpsOver(pid, interval);
    // A process that has gone would give -1 both times and look idle; onCpu >= 0 rules that out.
    return wakeUps == 0 && onCpu >= 0 && OnCpuNanoseconds(pid) == onCpu &&
           WaitsWithoutTimeout(pid);
}

std::string ThreadStates(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (!folder) {
        return "(no threads: the process has ended)\n";
    }
    // Threads alike (a driver's pool of workers) are told once, with their
    // count: a name without its digits, the state, the call's number and
    // the signals.
    std::vector<std::pair<std::string, std::string>> told; // what is alike, the line
    std::map<std::string, int> alike;
    while (const dirent* entry = readdir(folder)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        const std::string task = tasks + "/" + entry->d_name;
        std::string name = ReadFile(task + "/comm");
        std::string call = ReadFile(task + "/syscall");
        name.erase(name.find_last_not_of('\n') + 1);
        call.erase(call.find_last_not_of('\n') + 1);
        const std::string status = ReadFile(task + "/status");
        const std::string signals =
            "pending " + FieldOf(status, "SigPnd:") + " blocked " + FieldOf(status, "SigBlk:");
        const std::string state = FieldOf(status, "State:");
        std::string kind = name;
        const auto digit = [](unsigned char c) { return std::isdigit(c) != 0; };
        // "worker1" and "worker2" both become "worker". Of the call only the number goes into the
        // kind, since arguments such as addresses differ between threads doing the same thing.
        kind.erase(std::remove_if(kind.begin(), kind.end(), digit), kind.end());
        kind += " " + state + " " + call.substr(0, call.find(' ')) + " " + signals;
        // Only the first thread of a kind gets a line, with its own id and full call; the rest
        // just raise the count. Four alike print one line ending "(and 3 alike)".
        if (alike[kind]++ == 0) {
            told.emplace_back(kind, std::string(entry->d_name) + " " + name + " " + state +
                                        " syscall " + call + " " + signals);
        }
    }
    closedir(folder);
    std::ostringstream states;
    states << "process-wide pending signals "
           << FieldOf(ReadFile("/proc/" + std::to_string(pid) + "/status"), "ShdPnd:") << "\n";
    for (const auto& [kind, line] : told) {
        const int more = alike[kind] - 1;
        states << line << (more > 0 ? " (and " + std::to_string(more) + " alike)" : "") << "\n";
    }
    return states.str();
}

// Reads to the end instead of asking for the size, which /proc files give as 0. A file that cannot
// be opened gives an empty string, which FieldOf turns into "?".
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::string MakeScratchFolder()
{
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vantrel-e2e-XXXXXX";
    // Writes the chosen name over the X's in place, so pattern is the folder's path afterwards.
    if (!mkdtemp(&pattern[0])) {
        throw std::runtime_error(std::string("mkdtemp: ") + strerror(errno));
    }
    return pattern;
}

// Returns once rm has ended. Neither a failed fork nor rm's exit status is reported to the caller;
// rm's own messages go to the driver's standard error.
void RemoveFolder(const std::string& folder)
{
    const pid_t pid = fork();
    if (pid == 0) {
        execlp("rm", "rm", "-rf", "--", folder.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid > 0) {
        int status = 0;
        waitpid(pid, &status, 0);
    }
}
