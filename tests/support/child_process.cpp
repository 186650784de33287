#include "child_process.h"

#include "fake_platform/fake_platform.h"

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const unsigned childSeconds = 10;
int callsFd = -1;

// Registered before the body runs, so it runs after the body's own exit
// handlers and sees their calls too.
void WriteCalls()
{
    for (const std::string& call : fake::Calls()) {
        const std::string line = call + "\n";
        if (write(callsFd, line.data(), line.size()) < 0) {
            _exit(125);
        }
    }
}

std::string ReadAll(FILE* file)
{
    std::string text;
    rewind(file);
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, got);
    }
    fclose(file);
    return text;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

} // namespace

ChildResult RunInChild(const std::function<void()>& body)
{
    FILE* output = tmpfile();
    FILE* calls = tmpfile();
    if (!output || !calls) {
        perror("tmpfile");
        abort();
    }
    fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        perror("fork");
        abort();
    }
    if (child == 0) {
        alarm(childSeconds);
        dup2(fileno(output), STDOUT_FILENO);
        callsFd = fileno(calls);
        atexit(WriteCalls);
        body();
        fake::Record("<returned>");
        exit(0);
    }

    int status = 0;
    waitpid(child, &status, 0);
    ChildResult result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.output = ReadAll(output);
    result.calls = Lines(ReadAll(calls));
    return result;
}
