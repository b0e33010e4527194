#include "platform/process_hardening.h"

#include <sys/prctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "platform/process.h"

bool forbidCoreDumps()
{
    const rlimit none{0, 0};
    const bool noCoreFile = setrlimit(RLIMIT_CORE, &none) == 0;
    // A core pattern that pipes to a collector ignores the limit; a process
    // that is not dumpable is never dumped, and its memory and environment
    // in /proc are closed to the user's other processes.
    const bool notDumpable = prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
    return noCoreFile && notDumpable;
}

std::optional<std::string> takeSecretFromEnvironment(const char* name)
{
    char* value = std::getenv(name);
    if (value == nullptr)
        return std::nullopt;
    std::string secret(value);
    // The first environment lies where /proc/<pid>/environ reads it.
    std::memset(value, 0, secret.size());
    unsetenv(name);
    return secret;
}

std::optional<std::string> readSecretLine()
{
    termios saved{};
    const bool terminal = isatty(STDIN_FILENO) == 1 && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios silent = saved;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    std::optional<std::string> line = readConsoleLine();
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::cerr << "\n";
    }
    if (line && !line->empty() && line->back() == '\r')
        line->pop_back();
    return line;
}
