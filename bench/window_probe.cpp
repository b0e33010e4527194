// Watches the real window from outside, as the user's X server sees it:
// the time from starting the program to its first complete form, the CPU it
// uses while it waits for a key (and, on request, while the editor runs),
// and the time from a key press to changed pixels. Keys go in through the
// XTEST extension; the X server's DAMAGE events tell the moment the window's
// pixels change, and XGetImage reads them. Waiting for events instead of
// reading pixels in a loop keeps the probe from taking the CPU and the X
// server away from the program it measures. Run it under Xvfb;
// bench/window.py sets everything up.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Options {
    std::string program;
    int runs = 5;
    double idleSeconds = 10;
    int keys = 20;
    std::string editorStarted;  // file the editor creates when it runs
    std::string editorRelease;  // file that lets the editor end
};

int ignoreXErrors(Display*, XErrorEvent*)
{
    return 0;
}

// The top-level window titled "Wexel" once it is viewable; 0 while there is none.
Window findWexelWindow(Display* display)
{
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &rootReturn, &parent, &children, &count))
        return 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name != nullptr) {
            XWindowAttributes attributes;
            if (std::strcmp(name, "Wexel") == 0 &&
                XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state == IsViewable)
                found = children[i];
            XFree(name);
        }
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

// A fingerprint of the window's pixels; 0 when they could not be read.
uint64_t pictureHash(Display* display, Window window)
{
    // The whole window, at whatever zoom it shows the picture.
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return 0;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return 0;
    uint64_t hash = 1469598103934665603ull;
    const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * image->height;
    const auto* data = reinterpret_cast<const unsigned char*>(image->data);
    for (std::size_t i = 0; i < bytes; i += 4) {
        uint32_t pixel;
        std::memcpy(&pixel, data + i, 4);
        hash = (hash ^ (pixel & 0xFFFFFF)) * 1099511628211ull;
    }
    XDestroyImage(image);
    return hash == 0 ? 1 : hash;
}

// Damage reports on one window: each one says its pixels were drawn.
class DamageWatch {
  public:
    DamageWatch(Display* display, int eventBase) : display_(display), eventBase_(eventBase) {}
    ~DamageWatch() { stop(); }
    DamageWatch(const DamageWatch&) = delete;
    DamageWatch& operator=(const DamageWatch&) = delete;

    void watch(Window window)
    {
        stop();
        window_ = window;
        damage_ = XDamageCreate(display_, window, XDamageReportNonEmpty);
        XSync(display_, False);
        drain();
    }

    // Forgets what was reported so far and asks for the next report.
    void drain()
    {
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
        }
        if (damage_)
            XDamageSubtract(display_, damage_, None, None);
        XSync(display_, False);
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
        }
    }

    // Waits up to `timeoutMs` for the window to be drawn; true when it was.
    bool waitForDrawing(double timeoutMs)
    {
        const auto start = Clock::now();
        while (true) {
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == eventBase_ + XDamageNotify) {
                    XDamageSubtract(display_, damage_, None, None);
                    XFlush(display_);
                    return true;
                }
            }
            const double left = timeoutMs - msSince(start);
            if (left <= 0)
                return false;
            pollfd connection{ConnectionNumber(display_), POLLIN, 0};
            poll(&connection, 1, static_cast<int>(left) + 1);
        }
    }

    void stop()
    {
        if (damage_)
            XDamageDestroy(display_, damage_);
        damage_ = 0;
    }

  private:
    Display* display_;
    int eventBase_;
    Window window_ = 0;
    Damage damage_ = 0;
};

// A process that only sleeps 3 ms in a loop, as the program's key loop
// does: the machine's own cost of waking up that often.
pid_t startSleepLoop()
{
    const pid_t pid = fork();
    if (pid == 0) {
        while (true)
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    return pid;
}

// CPU time of every thread of the process so far, in ns (children excluded).
uint64_t processCpuNs(pid_t pid)
{
    uint64_t total = 0;
    std::error_code ec;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream stat(task.path() / "schedstat");
        uint64_t running = 0;
        if (stat >> running)
            total += running;
    }
    return total;
}

pid_t startProgram(const std::string& program)
{
    pid_t pid = 0;
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return -1;
    return pid;
}

bool waitForExit(pid_t pid, double seconds)
{
    const auto start = Clock::now();
    while (msSince(start) < seconds * 1000) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return false;
}

void pressKey(Display* display, KeySym symbol)
{
    const KeyCode code = XKeysymToKeycode(display, symbol);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
}

void focus(Display* display, Window window)
{
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 288, 176, &x, &y, &child);
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
}

// Milliseconds from the key press to the first drawing that changed the
// picture; -1 when nothing changed within a second.
double keyToPixels(Display* display, Window window, DamageWatch& damage, KeySym symbol)
{
    const uint64_t before = pictureHash(display, window);
    damage.drain();
    const auto start = Clock::now();
    pressKey(display, symbol);
    while (msSince(start) < 1000) {
        if (!damage.waitForDrawing(1000 - msSince(start)))
            break;
        const double drawn = msSince(start);
        if (pictureHash(display, window) != before)
            return drawn;
    }
    return -1;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double cpuPercentOver(pid_t pid, double seconds)
{
    const uint64_t before = processCpuNs(pid);
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double elapsedNs = msSince(start) * 1e6;
    return 100.0 * static_cast<double>(processCpuNs(pid) - before) / elapsedNs;
}

struct RunResult {
    double mappedMs = -1;
    double firstFormMs = -1;
    int pictures = 0;
};

// Follows the program's window from its start until the picture has stood
// still for a while; the first form is the moment that last picture first
// appeared. Pictures are read when the X server reports drawing, and every
// 50 ms besides, in case a report came before the watch began.
RunResult watchStart(Display* display, DamageWatch& damage, pid_t pid, Clock::time_point start,
                     Window& window)
{
    RunResult result;
    constexpr double kSettleMs = 1500;
    constexpr double kGiveUpMs = 15000;
    window = 0;
    while (window == 0 && msSince(start) < kGiveUpMs) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return result;
        window = findWexelWindow(display);
        if (window == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (window == 0)
        return result;
    result.mappedMs = msSince(start);
    damage.watch(window);
    uint64_t shown = 0;
    double shownSince = result.mappedMs;
    while (msSince(start) < kGiveUpMs) {
        const uint64_t hash = pictureHash(display, window);
        const double now = msSince(start);
        if (hash == 0) {
            // The window was made again: follow the new one.
            if (const Window again = findWexelWindow(display); again != 0 && again != window) {
                window = again;
                damage.watch(window);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        if (hash != shown) {
            shown = hash;
            shownSince = now;
            ++result.pictures;
        } else if (now - shownSince >= kSettleMs) {
            break;
        }
        damage.waitForDrawing(50);
    }
    result.firstFormMs = shownSince;
    return result;
}

bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--runs" && hasValue)
            options.runs = std::atoi(argv[++i]);
        else if (arg == "--idle-seconds" && hasValue)
            options.idleSeconds = std::atof(argv[++i]);
        else if (arg == "--keys" && hasValue)
            options.keys = std::atoi(argv[++i]);
        else if (arg == "--editor-started" && hasValue)
            options.editorStarted = argv[++i];
        else if (arg == "--editor-release" && hasValue)
            options.editorRelease = argv[++i];
        else if (arg.starts_with("--"))
            return false;
        else
            options.program = arg;
    }
    return !options.program.empty() && options.runs > 0;
}

bool waitForFile(const std::string& path, double seconds)
{
    const auto start = Clock::now();
    while (msSince(start) < seconds * 1000) {
        if (std::filesystem::exists(path))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: wexel_window_probe [--runs N] [--idle-seconds S] [--keys N]\n"
                             "       [--editor-started FILE --editor-release FILE] PROGRAM\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "wexel_window_probe: no X display\n");
        return 1;
    }
    XSetErrorHandler(ignoreXErrors);
    int damageEvents = 0, damageErrors = 0;
    if (!XDamageQueryExtension(display, &damageEvents, &damageErrors)) {
        std::fprintf(stderr, "wexel_window_probe: the X server has no DAMAGE extension\n");
        return 1;
    }
    DamageWatch damage(display, damageEvents);

    std::vector<double> firstForm, mapped, keyMs;
    double idleCpu = -1, editorCpu = -1, sleepLoopCpu = -1;
    for (int run = 0; run < options.runs; ++run) {
        const auto start = Clock::now();
        const pid_t pid = startProgram(options.program);
        if (pid < 0) {
            std::fprintf(stderr, "wexel_window_probe: cannot start %s\n", options.program.c_str());
            return 1;
        }
        Window window = 0;
        const RunResult result = watchStart(display, damage, pid, start, window);
        if (window == 0 || result.firstFormMs < 0) {
            std::fprintf(stderr, "wexel_window_probe: no window appeared\n");
            waitForExit(pid, 0);
            return 1;
        }
        std::printf("run %d: window mapped %.1f ms, first complete form %.1f ms (%d pictures)\n",
                    run + 1, result.mappedMs, result.firstFormMs, result.pictures);
        firstForm.push_back(result.firstFormMs);
        mapped.push_back(result.mappedMs);

        if (run == options.runs - 1) {
            // The reference sleeps in the same seconds, so both see the same machine.
            const pid_t sleeper = startSleepLoop();
            const uint64_t sleeperBefore = processCpuNs(sleeper);
            const auto sleeperStart = Clock::now();
            idleCpu = cpuPercentOver(pid, options.idleSeconds);
            sleepLoopCpu = 100.0 * static_cast<double>(processCpuNs(sleeper) - sleeperBefore) /
                           (msSince(sleeperStart) * 1e6);
            kill(sleeper, SIGKILL);
            waitpid(sleeper, nullptr, 0);
            focus(display, window);
            // The editor first: the key test below changes the profile in the form.
            if (!options.editorStarted.empty()) {
                pressKey(display, XK_Home);
                if (waitForFile(options.editorStarted, 20)) {
                    editorCpu = cpuPercentOver(pid, options.idleSeconds);
                } else {
                    std::fprintf(stderr, "wexel_window_probe: the editor did not start\n");
                }
                std::ofstream(options.editorRelease).put('\n');
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            }
            for (int i = 0; i < options.keys; ++i) {
                // A letter into the first box, then Backspace takes it away.
                keyMs.push_back(
                    keyToPixels(display, window, damage, i % 2 == 0 ? XK_x : XK_BackSpace));
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
            }
        }
        pressKey(display, XK_Escape);
        if (!waitForExit(pid, 10))
            std::fprintf(stderr, "wexel_window_probe: the program did not end on Escape\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }

    std::printf("\nfirst complete form: median %.1f ms over %d runs (window mapped: median %.1f ms)"
                "   target: under 100 ms\n",
                median(firstForm), options.runs, median(mapped));
    std::printf("CPU while the form waits for a key: %.3f %% of one core over %.0f s   target: "
                "under 1 %%\n",
                idleCpu, options.idleSeconds);
    std::printf("  same seconds, a process that only sleeps 3 ms in a loop: %.3f %% of one core\n",
                sleepLoopCpu);
    if (editorCpu >= 0)
        std::printf(
            "CPU while the editor runs: %.3f %% of one core over %.0f s   target: under 1 %%\n",
            editorCpu, options.idleSeconds);
    const auto failed = std::count(keyMs.begin(), keyMs.end(), -1.0);
    std::vector<double> seen;
    for (double ms : keyMs)
        if (ms >= 0)
            seen.push_back(ms);
    std::sort(seen.begin(), seen.end());
    if (!seen.empty())
        std::printf("key press to changed pixels: median %.1f ms, max %.1f ms over %zu keys%s   "
                    "target: under 10 ms\n",
                    median(seen), seen.back(), seen.size(),
                    failed ? " (some keys changed nothing)" : "");
    damage.stop();
    XCloseDisplay(display);
    return 0;
}
