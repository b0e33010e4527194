/*
 * Starts programs with posix_spawnp and collects how they ended. The two runProgram functions
 * spawn and wait in one go through spawnAndWait; openWithDesktop uses the same spawn but leaves
 * waitFor to a detached thread, counted in openersRunning. Looking up a program on PATH and the
 * terminal functions stand apart from this.
 */
#include "platform/process.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <spawn.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// Atomic, because detached threads lower it while callers raise or read it.
std::atomic<int> openersRunning{0};

std::optional<pid_t> spawn(const std::vector<std::string>& arguments, bool quiet)
{
    if (arguments.empty() || arguments[0].empty())
        return std::nullopt;
    std::vector<char*> argv;
    // The pointers lead into the caller's strings, which outlive the call. posix_spawnp wants
    // char* but does not change the texts.
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // The argument vector has to end with a null pointer.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These actions run in the child only: its output and errors go to /dev/null, while its input
    // stays the program's own.
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t child = 0;
    // Returns the error number itself instead of setting errno.
    int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return std::nullopt;
    return child;
}

// Waits for one child and collects it. Call it once for each child: after waitpid has collected
// it, the pid may be given to another process.
std::optional<int> waitFor(pid_t child)
{
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return std::nullopt;
    }
    // An exit with 3 gives 3; an end by SIGKILL, signal 9, gives 128 + 9 = 137.
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return std::nullopt;
}

std::optional<int> spawnAndWait(const std::vector<std::string>& arguments, bool quiet)
{
    const std::optional<pid_t> child = spawn(arguments, quiet);
    if (!child)
        return std::nullopt;
    return waitFor(*child);
}

bool isExecutableFile(const std::string& path)
{
    struct stat info {};
    // A folder can pass the X_OK test too, so only regular files count; stat follows symbolic
    // links to their target.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<int> runProgram(const std::vector<std::string>& arguments)
{
    return spawnAndWait(arguments, false);
}

std::optional<int> runProgramQuietly(const std::vector<std::string>& arguments)
{
    return spawnAndWait(arguments, true);
}

std::optional<std::filesystem::path> findOnPath(const std::string& name)
{
    if (name.empty())
        return std::nullopt;
    if (name.find('/') != std::string::npos) {
        if (isExecutableFile(name))
            return std::filesystem::path(name);
        return std::nullopt;
    }
    const char* pathValue = std::getenv("PATH");
    // Used only when PATH is not set at all; a PATH that is set but empty is searched as one empty
    // entry.
    std::string_view path = pathValue ? pathValue : "/usr/local/bin:/usr/bin:/bin";
    for (;;) {
        std::size_t end = path.find(':');
        std::string_view folder = path.substr(0, end);
        // An empty entry stands for the current folder: "/bin::/usr/bin" is tried as "/bin", "."
        // and "/usr/bin".
        std::string candidate = folder.empty() ? std::string(".") : std::string(folder);
        candidate += '/';
        candidate += name;
        if (isExecutableFile(candidate))
            return std::filesystem::path(candidate);
        // The last entry has no colon after it; substr took the rest of the text for it, so the
        // search ends here.
        if (end == std::string_view::npos)
            break;
        path.remove_prefix(end + 1);
    }
    return std::nullopt;
}

bool openWithDesktop(const std::string& target)
{
    if (target.empty())
        return false;
    // A target that starts with "-" would be read as an option.
    std::string argument = target[0] == '-' ? "./" + target : target;
    // A true result says only that xdg-open started, not that it managed to open the target.
    const std::optional<pid_t> child = spawn({"xdg-open", argument}, true);
    if (!child)
        return false;
    // xdg-open may run the viewer itself and stay until it is closed: it is
    // waited for beside the program, so no ended child is left behind.
    ++openersRunning;
    // The count was raised before this thread exists, so it cannot fall below zero. The pid is
    // copied, since child goes away with this function.
    std::thread([pid = *child] {
        waitFor(pid);
        --openersRunning;
    }).detach();
    return true;
}

bool openInWebBrowser(const std::string& address)
{
    return openWithDesktop(address);
}

int desktopOpenersRunning()
{
    return openersRunning;
}

bool standardOutputIsTerminal()
{
    return isatty(STDOUT_FILENO) == 1;
}

bool standardInputIsTerminal()
{
    return isatty(STDIN_FILENO) == 1;
}

std::optional<std::string> readConsoleLine()
{
    std::string line;
    // A last line without a line end is still returned; getline fails only when it could read
    // nothing more.
    if (!std::getline(std::cin, line))
        return std::nullopt;
    return line;
}
