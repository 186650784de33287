/*
 * Forks a child to run the body, with its output, errors and recorded calls going to three
 * temporary files. These are opened before the fork so that both processes share them. The parent
 * reads them back after waitpid, once the child has ended.
 */
#include "child_process.h"

#include "fake_platform/fake_platform.h"

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A body that hangs is ended by SIGALRM, which gives status -1.
const unsigned childSeconds = 10;

std::string ReadAll(FILE* file)
{
    std::string text;
    // The child's writes moved the shared file offset to the end.
    rewind(file);
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, got);
    }
    fclose(file);
    return text;
}

// Text after the last newline is dropped: "a\nb" gives just "a".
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
    FILE* errors = tmpfile();
    FILE* calls = tmpfile();
    if (!output || !errors || !calls) {
        perror("tmpfile");
        abort();
    }
    // Text still buffered here would be copied into the child and printed twice.
    fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        perror("fork");
        abort();
    }
    if (child == 0) {
        alarm(childSeconds);
        dup2(fileno(output), STDOUT_FILENO);
        dup2(fileno(errors), STDERR_FILENO);
        // The calls made before the fork are the child's too.
        for (const std::string& call : fake::Calls()) {
            const std::string line = call + "\n";
            fputs(line.c_str(), calls);
        }
        // Puts the earlier calls ahead of those mirrored straight to the descriptor.
        fflush(calls);
        fake::MirrorCallsTo(fileno(calls));
        body();
        fake::Record("<returned>");
        exit(0);
    }

    int status = 0;
    waitpid(child, &status, 0);
    ChildResult result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.output = ReadAll(output);
    result.errors = ReadAll(errors);
    result.calls = Lines(ReadAll(calls));
    return result;
}
