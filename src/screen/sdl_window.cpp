#include "screen/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <optional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/cp437.h"
#include "screen/key_translation.h"
#include "screen/desktop_scale.h"
#include "screen/text_screen.h"
#include "screen/window_zoom.h"

static_assert(SDL_SCANCODE_A == UsbKey::A && SDL_SCANCODE_0 == UsbKey::Digit0);
static_assert(SDL_SCANCODE_RETURN == UsbKey::Return && SDL_SCANCODE_F1 == UsbKey::F1);
static_assert(SDL_SCANCODE_F12 == UsbKey::F12 && SDL_SCANCODE_UP == UsbKey::Up);
static_assert(SDL_SCANCODE_KP_1 == UsbKey::Keypad1 &&
              SDL_SCANCODE_KP_PERIOD == UsbKey::KeypadPeriod);
static_assert(SDL_SCANCODE_LCTRL == UsbKey::LeftCtrl && SDL_SCANCODE_RGUI == UsbKey::RightGui);
static_assert(SDL_SCANCODE_APPLICATION == UsbKey::Application);

namespace {

constexpr Uint32 kFrameMs = 10;          // at most one repaint per frame while the program draws
constexpr int kIdleWaitMs = 500;         // the pixel change itself wakes the window
constexpr Sint32 kWakeForClipboard = 0;  // codes of the window's own user event
constexpr Sint32 kWakeForPixels = 1;
constexpr Sint32 kWakeForFront = 2;

void postWake(Uint32 wakeEvent, Sint32 code)
{
    SDL_Event wake{};
    wake.type = wakeEvent;
    wake.user.code = code;
    SDL_PushEvent(&wake);
}

// The clipboard may only be read on the window's thread; the program's
// thread posts a request and waits for the answer.
class ClipboardBridge {
  public:
    explicit ClipboardBridge(Uint32 wakeEvent) : wakeEvent_(wakeEvent) {}

    std::string request()
    {
        std::unique_lock lock(mutex_);
        pending_ = true;
        answered_ = false;
        postWake(wakeEvent_, kWakeForClipboard);
        answeredSignal_.wait(lock, [this] { return answered_; });
        return answer_;
    }

    // Window thread: answers a waiting request.
    void serve()
    {
        std::lock_guard lock(mutex_);
        if (!pending_)
            return;
        answer_.clear();
        if (SDL_HasClipboardText()) {
            char* text = SDL_GetClipboardText();
            if (text != nullptr) {
                answer_ = utf8ToCp437(text, true);
                SDL_free(text);
            }
        }
        pending_ = false;
        answered_ = true;
        answeredSignal_.notify_all();
    }

  private:
    Uint32 wakeEvent_;
    std::mutex mutex_;
    std::condition_variable answeredSignal_;
    bool pending_ = false;
    bool answered_ = false;
    std::string answer_;
};

// Button mask as the program reads it: bit 0 left, bit 1 right, bit 2 middle.
int buttonBit(Uint8 sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
    }
}

// The buttons come from their own down and up events, in order.
struct MouseTracker {
    int buttons = 0;
    int zoom = 1;

    // Window pixels to the picture's pixels, which the program reads.
    void moved(TextScreen& screen, int x, int y) const
    {
        // While a button is held SDL keeps reporting a pointer that has left.
        const PicturePoint point = picturePointAt(x, y, zoom);
        if (point.x < 0)
            screen.setMouse(-1, -1, -1);
        else
            screen.setMouse(point.x, point.y, buttons);
    }
};

// The zoom the person asks for with Ctrl+Plus and Ctrl+Minus; the keys
// themselves, and the "+" or "-" text they may type, never reach the program.
// Nor does the "-" of the keypad's minus, which queues a key of its own.
struct ZoomKeys {
    int step = 0;              // asked and not yet applied
    bool swallowText = false;  // the text event of a zoom key (or keypad minus) is still to come
};

void handleKey(TextScreen& screen, const SDL_KeyboardEvent& key, ZoomKeys& zoomKeys)
{
    const int scanCode = pcScanCode(key.keysym.scancode);
    if (scanCode >= 0)
        screen.setKeyDown(scanCode, key.state == SDL_PRESSED);
    const SDL_Keymod mods = SDL_GetModState();
    screen.setShiftDown((mods & KMOD_SHIFT) != 0);
    if (key.state != SDL_PRESSED)
        return;
    // The modifiers as they were at this key, not as they are now: SDL may
    // already have read the Ctrl key's release from the system.
    const Uint16 keyMods = key.keysym.mod;
    const int step =
        zoomStepForKey(key.keysym.scancode, key.keysym.sym, (keyMods & KMOD_CTRL) != 0);
    zoomKeys.swallowText = step != 0;
    if (step != 0) {
        zoomKeys.step += step;
        return;
    }
    KeyPress press;
    press.usbKey = key.keysym.scancode;
    press.character = key.keysym.sym;
    press.ctrl = (keyMods & KMOD_CTRL) != 0;
    press.alt = (keyMods & KMOD_ALT) != 0;
    press.numLock = (keyMods & KMOD_NUM) != 0;
    const std::string code = keyCodeForPress(press);
    zoomKeys.swallowText = code == Key::KeypadMinus;
    screen.queueKey(code);
}

void releaseAllKeys(TextScreen& screen)
{
    for (int scanCode = 0; scanCode < 128; ++scanCode)
        screen.setKeyDown(scanCode, false);
    screen.setShiftDown(false);
}

struct Repaint {
    bool exposed = false;        // show the last picture again
    bool pixelsChanged = false;  // fetch a new picture
};

// What the events ask of the window itself, beyond the screen.
struct WindowRequests {
    ZoomKeys zoomKeys;
    bool displayChanged = false;  // moved to another monitor
    bool toFront = false;         // a second start asked for the window
};

void handleEvent(TextScreen& screen, const SDL_Event& event, MouseTracker& mouse,
                 ClipboardBridge& clipboard, Uint32 wakeEvent, Repaint& repaint,
                 WindowRequests& requests)
{
    switch (event.type) {
    case SDL_QUIT:
        // The close button is a key for the program; the window stays.
        screen.queueKey(Key::Close);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: handleKey(screen, event.key, requests.zoomKeys); break;
    case SDL_TEXTINPUT:
        if (requests.zoomKeys.swallowText) {
            requests.zoomKeys.swallowText = false;
            break;
        }
        for (char byte : keyBytesForText(event.text.text))
            screen.queueKey(std::string(1, byte));
        break;
    case SDL_MOUSEMOTION: mouse.moved(screen, event.motion.x, event.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
        mouse.buttons |= buttonBit(event.button.button);
        mouse.moved(screen, event.button.x, event.button.y);
        break;
    case SDL_MOUSEBUTTONUP:
        mouse.buttons &= ~buttonBit(event.button.button);
        mouse.moved(screen, event.button.x, event.button.y);
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_LEAVE: screen.setMouse(-1, -1, -1); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Key-up and button-up events of what is released elsewhere never arrive.
            releaseAllKeys(screen);
            mouse.buttons = 0;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED: repaint.exposed = true; break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: requests.displayChanged = true; break;
        default: break;
        }
        break;
    default:
        if (event.type == wakeEvent && event.user.code == kWakeForPixels)
            repaint.pixelsChanged = true;
        else if (event.type == wakeEvent && event.user.code == kWakeForFront)
            requests.toFront = true;
        else if (event.type == wakeEvent)
            clipboard.serve();
        break;
    }
}

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int zoom = 1;

    ~Window()
    {
        if (texture != nullptr)
            SDL_DestroyTexture(texture);
        if (renderer != nullptr)
            SDL_DestroyRenderer(renderer);
        if (window != nullptr)
            SDL_DestroyWindow(window);
    }

    bool open(int startZoom)
    {
        zoom = startZoom;
        window = SDL_CreateWindow("Wexel", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                  kScreenWidth * zoom, kScreenHeight * zoom, SDL_WINDOW_SHOWN);
        if (window == nullptr)
            return false;
        // Software rendering: a small picture, repainted only when it changed.
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (renderer == nullptr)
            return false;
        // Every pixel repeated, never smoothed.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        // 0x00RRGGBB per pixel, as the screen keeps its colours.
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                    kScreenWidth, kScreenHeight);
        return texture != nullptr;
    }

    // The usable area of the monitor the window is on (whole monitor as a fallback).
    SDL_Rect usableArea() const
    {
        int display = window != nullptr ? SDL_GetWindowDisplayIndex(window) : 0;
        if (display < 0)
            display = 0;
        SDL_Rect area{};
        if (SDL_GetDisplayUsableBounds(display, &area) != 0 &&
            SDL_GetDisplayBounds(display, &area) != 0)
            area = SDL_Rect{};
        return area;
    }

    int fitting(int wanted) const
    {
        const SDL_Rect area = usableArea();
        return fittingZoom(wanted, area.w, area.h);
    }

    // A grown window is moved back onto the monitor where it would stick out.
    void setZoom(int newZoom)
    {
        zoom = newZoom;
        const int width = kScreenWidth * zoom;
        const int height = kScreenHeight * zoom;
        SDL_SetWindowSize(window, width, height);
        const SDL_Rect area = usableArea();
        int x = 0;
        int y = 0;
        SDL_GetWindowPosition(window, &x, &y);
        const int fittedX = std::max(area.x, std::min(x, area.x + area.w - width));
        const int fittedY = std::max(area.y, std::min(y, area.y + area.h - height));
        if (area.w > 0 && (fittedX != x || fittedY != y))
            SDL_SetWindowPosition(window, fittedX, fittedY);
    }

    void show(const std::vector<Color>& pixels, bool upload)
    {
        if (upload)
            SDL_UpdateTexture(texture, nullptr, pixels.data(),
                              kScreenWidth * static_cast<int>(sizeof(Color)));
        const SDL_Rect picture{0, 0, kScreenWidth * zoom, kScreenHeight * zoom};
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, &picture);
        SDL_RenderPresent(renderer);
    }

    void toFront()
    {
        if ((SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0)
            SDL_RestoreWindow(window);
        SDL_RaiseWindow(window);
    }
};

// The zoom the window shows: the person's last choice, else the desktop's
// scale; always held to what fits on the window's monitor.
class ZoomChoice {
  public:
    explicit ZoomChoice(const WindowOptions& options)
        : file_(options.zoomFile), desktop_(desktopZoom())
    {
        if (!file_.empty())
            chosen_ = readRememberedZoom(file_);
    }

    int wanted() const { return chosen_.value_or(desktop_); }

    // Ctrl+Plus / Ctrl+Minus: a step from what is shown, kept for the next start.
    int step(const Window& window, int steps)
    {
        const int next = window.fitting(window.zoom + steps);
        if (next != window.zoom) {
            chosen_ = next;
            if (!file_.empty())
                rememberZoom(file_, next);
        }
        return next;
    }

  private:
    std::filesystem::path file_;
    int desktop_ = 1;
    std::optional<int> chosen_;
};

// SDL falls back to drivers that draw into memory when no display can be
// reached; a window there is never seen and its keys never come.
bool showsOnAScreen(const char* driver)
{
    if (driver == nullptr)
        return false;
    const std::string name = driver;
    return name != "offscreen" && name != "dummy" && name != "evdev";
}

}  // namespace

int runInWindow(TextScreen& screen, const WindowOptions& options, std::function<void()> program)
{
    // Signals keep their usual meaning instead of becoming a close request.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The software renderer draws straight into the window. Without this SDL
    // first opens a hidden OpenGL window to decide whether to use OpenGL
    // instead, which costs some 400 ms at start and makes the window again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "wexel: geen beeldscherm bereikbaar: %s\n", SDL_GetError());
        return 1;
    }
    if (!showsOnAScreen(SDL_GetCurrentVideoDriver())) {
        std::fprintf(stderr, "wexel: geen beeldscherm bereikbaar (DISPLAY of WAYLAND_DISPLAY)\n");
        SDL_Quit();
        return 1;
    }
    int result = 0;
    std::exception_ptr failure;
    {
        Window window;
        ZoomChoice zoom(options);
        const Uint32 wakeEvent = SDL_RegisterEvents(1);
        if (!window.open(window.fitting(zoom.wanted())) || wakeEvent == static_cast<Uint32>(-1)) {
            std::fprintf(stderr, "wexel: het venster kan niet worden geopend: %s\n",
                         SDL_GetError());
            result = 1;
        } else {
            ClipboardBridge clipboard(wakeEvent);
            screen.setClipboardReader([&clipboard] { return clipboard.request(); });
            SDL_StartTextInput();

            MouseTracker mouse;
            std::vector<Color> pixels;
            screen.setChangeNotifier([wakeEvent] { postWake(wakeEvent, kWakeForPixels); });
            screen.setFrontRequestHandler([wakeEvent] { postWake(wakeEvent, kWakeForFront); });
            mouse.zoom = window.zoom;
            uint64_t shown = screen.copyPixelsIfChanged(0, pixels);
            window.show(pixels, true);

            std::atomic<bool> finished{false};
            std::thread worker([&] {
                try {
                    program();
                } catch (...) {
                    failure = std::current_exception();
                }
                finished = true;
                postWake(wakeEvent, kWakeForClipboard);
            });

            Repaint repaint;
            WindowRequests requests;
            Uint32 nextFrame = SDL_GetTicks();
            while (!finished) {
                int timeout = kIdleWaitMs;
                if (repaint.pixelsChanged)
                    timeout = static_cast<int>(
                        std::max<Sint32>(1, static_cast<Sint32>(nextFrame - SDL_GetTicks())));
                SDL_Event event;
                bool idle = true;
                if (SDL_WaitEventTimeout(&event, timeout)) {
                    idle = false;
                    handleEvent(screen, event, mouse, clipboard, wakeEvent, repaint, requests);
                    while (SDL_PollEvent(&event))
                        handleEvent(screen, event, mouse, clipboard, wakeEvent, repaint, requests);
                }
                int newZoom = window.zoom;
                if (requests.zoomKeys.step != 0)
                    newZoom = zoom.step(window, requests.zoomKeys.step);
                else if (requests.displayChanged)
                    newZoom = window.fitting(zoom.wanted());
                if (newZoom != window.zoom) {
                    window.setZoom(newZoom);
                    mouse.zoom = newZoom;
                    // The pointer's place is known again at its next move.
                    screen.setMouse(-1, -1, -1);
                    repaint.exposed = true;
                }
                if (requests.toFront)
                    window.toFront();
                requests.zoomKeys.step = 0;
                requests.displayChanged = false;
                requests.toFront = false;
                // An idle timeout also looks, in case a wake-up was lost.
                const bool frameDue = static_cast<Sint32>(SDL_GetTicks() - nextFrame) >= 0;
                if (((repaint.pixelsChanged || idle) && frameDue) || repaint.exposed) {
                    const uint64_t current = screen.copyPixelsIfChanged(shown, pixels);
                    window.show(pixels, current != shown);
                    shown = current;
                    repaint = Repaint{};
                    nextFrame = SDL_GetTicks() + kFrameMs;
                }
            }
            worker.join();
            screen.setFrontRequestHandler(nullptr);
            screen.setChangeNotifier(nullptr);
            screen.setClipboardReader(nullptr);
        }
    }
    SDL_Quit();
    if (failure)
        std::rethrow_exception(failure);
    return result;
}
