// Runs the game program as a player's shell would, for the tests that check what it prints and how
// it exits.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace e2e {

struct ProgramRun {
    int code = -1;   // the exit status; -1 when the program could not be started or did not exit
    std::string out; // stdout and stderr
};

// Runs the shell command `command` (its output already sent to stdout) to its end.
inline ProgramRun RunCommand(const std::string& command) {
    ProgramRun r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer;
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        r.out.append(buffer.data(), n);
    int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

} // namespace e2e
