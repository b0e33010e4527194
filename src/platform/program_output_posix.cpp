/*
 * Starts a program with its standard output on a pipe, collects the text until the pipe ends or
 * the time is up, then waits for the process so that no zombie stays. The text counts only after a
 * normal exit with status 0.
 */
#include "platform/program_output.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr std::size_t kMostOutput = 64 * 1024;

// The argv pointers borrow the strings of `arguments`. A failed start is reported by the return
// value of posix_spawnp, not through errno.
std::optional<pid_t> spawnWithOutputTo(const std::vector<std::string>& arguments, int outputFd)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The pipe's own descriptors close on exec; this copy on descriptor 1 does not, so it is the
    // one the program keeps.
    posix_spawn_file_actions_adddup2(&actions, outputFd, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return std::nullopt;
    return child;
}

// Reads until the end of the output or the deadline; false at the deadline.
bool readUntilEnd(int fd, std::chrono::steady_clock::time_point deadline, std::string& output)
{
    char buffer[4096];
    for (;;) {
        // Worked out anew each round, so slow output or signals cannot stretch the limit: 4990 ms
        // into 5000, poll waits at most 10 ms.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd wanted{fd, POLLIN, 0};
        const int ready = poll(&wanted, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means that every write end is closed. A read error ends the loop the same way, and
        // the exit status then decides.
        if (got <= 0)
            return true;
        // Past the limit the bytes are read but dropped, so the program does not block on a full
        // pipe.
        if (output.size() < kMostOutput)
            output.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace

std::optional<std::string> programOutput(const std::vector<std::string>& arguments, int timeLimitMs)
{
    if (arguments.empty() || arguments[0].empty())
        return std::nullopt;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return std::nullopt;
    const std::optional<pid_t> child = spawnWithOutputTo(arguments, fds[1]);
    // The parent's write end must go before reading starts, or the end of the output would never
    // be seen.
    close(fds[1]);
    if (!child) {
        close(fds[0]);
        return std::nullopt;
    }
    std::string output;
    const bool ended = readUntilEnd(
        fds[0], std::chrono::steady_clock::now() + std::chrono::milliseconds(timeLimitMs), output);
    close(fds[0]);
    // Killed before waitpid, which would otherwise last as long as the program does.
    if (!ended)
        kill(*child, SIGKILL);
    int status = 0;
    while (waitpid(*child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return output;
}
