#include "fuzz_support.h"

#include "screen/text_screen.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
std::function<void()>& pauseHook()
{
    static std::function<void()> hook;
    return hook;
}
}  // namespace

// The program's pauses go through nanosleep. A short one runs the hook and
// returns at once; anything longer sleeps for real.
extern "C" int nanosleep(const struct timespec* requested, struct timespec* remaining)
{
    if (requested && requested->tv_sec == 0 && requested->tv_nsec < 50'000'000 && pauseHook()) {
        pauseHook()();
        return 0;
    }
    return static_cast<int>(syscall(SYS_nanosleep, requested, remaining));
}

TextScreen& freshScreen()
{
    static TextScreen screen;
    while (!screen.pollKey().empty()) {
    }
    for (int scanCode = 0; scanCode < 128; ++scanCode)
        screen.setKeyDown(scanCode, false);
    screen.setShiftDown(false);
    screen.setClipboardReader(nullptr);
    screen.setColors(0xFFFFFF, 0x000000);
    screen.clearScreen();
    screen.moveCursor(1, 1);
    return screen;
}

void setPauseHook(std::function<void()> hook)
{
    pauseHook() = std::move(hook);
}

// libFuzzer ends a timed run without the atexit handlers, so a folder is
// named after its process, and the folders of processes that are gone are
// removed by the next run.
const fs::path& fuzzFolder()
{
    static const fs::path folder = [] {
        std::error_code ec;
        const fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        const std::string prefix = "wexel-fuzz-" + std::to_string(getuid()) + "-";
        for (const fs::directory_entry& entry : fs::directory_iterator(base, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) != 0)
                continue;
            const long pid = std::atol(name.c_str() + prefix.size());
            if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
                fs::remove_all(entry.path(), ec);
        }
        fs::path made = base / (prefix + std::to_string(getpid()));
        fs::remove_all(made, ec);
        if (!fs::create_directory(made, ec))
            fuzzFailure("no work folder");
        fs::permissions(made, fs::perms::owner_all, ec);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(fuzzFolder(), ignored);
        });
        return made;
    }();
    return folder;
}

void clearFolder(const fs::path& folder)
{
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
        fs::remove_all(entry.path(), ec);
}

std::string FuzzInput::text(std::size_t most)
{
    std::size_t count = byte() % (most + 1);
    std::string bytes;
    while (count-- > 0 && !empty())
        bytes += static_cast<char>(byte());
    return bytes;
}

std::string FuzzInput::rest()
{
    std::string bytes;
    while (!empty())
        bytes += static_cast<char>(byte());
    return bytes;
}

void fuzzFailure(const std::string& what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::abort();
}
