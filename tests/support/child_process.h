// Runs a piece of the program in a child process, so that paths which end
// the process with exit() can be checked: the exit status, what was printed
// on standard output, and every call the fake platform recorded, up to the
// very end of the process: exit handlers, and paths that skip them, too.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct ChildResult {
    int status = -1;                // exit status; -1 when killed by a signal
    std::string output;             // standard output
    std::string errors;             // standard error
    std::vector<std::string> calls; // ends with "<returned>" when body returned
};

ChildResult RunInChild(const std::function<void()>& body);
