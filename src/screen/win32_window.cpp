// The window of window mode on Windows: a Win32 window that shows the
// screen's 576 x 352 pixel buffer at a whole-number zoom, painted with GDI.
// Same contract as the SDL window (screen/sdl_window.h).
#include "screen/sdl_window.h"

#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/cp437.h"
#include "platform/front_request.h"
#include "platform/window_foreground_win32.h"
#include "platform/win32_text.h"
#include "screen/key_translation.h"
#include "screen/text_screen.h"
#include "screen/window_zoom.h"

namespace {

constexpr UINT kWakeForPixels = WM_APP + 1;
constexpr UINT kWakeForClipboard = WM_APP + 2;
constexpr UINT kProgramFinished = WM_APP + 3;
constexpr UINT kWakeForFront = WM_APP + 4;
constexpr UINT_PTR kCaretTimer = 1;
constexpr UINT kCaretFollowMs = 100;  // the caret's place is looked at this often
// The W icon in the exe's resources (data/windows/wexel.rc.in: "1 ICON").
constexpr WORD kIconResource = 1;
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr UINT kBaseDpi = 96;

// The physical key of a set-1 PC scan code (E0-prefixed when `extended`),
// numbered as USB usages like the SDL window's keys.
int usbKeyFromScanCode(int scanCode, bool extended)
{
    static constexpr int kLetters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                         49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
    if (extended) {
        switch (scanCode) {
        case 28: return UsbKey::KeypadEnter;
        case 29: return UsbKey::RightCtrl;
        case 53: return UsbKey::KeypadDivide;
        case 55: return UsbKey::PrintScreen;
        case 56: return UsbKey::RightAlt;
        case 69: return UsbKey::NumLock;
        case 71: return UsbKey::Home;
        case 72: return UsbKey::Up;
        case 73: return UsbKey::PageUp;
        case 75: return UsbKey::Left;
        case 77: return UsbKey::Right;
        case 79: return UsbKey::End;
        case 80: return UsbKey::Down;
        case 81: return UsbKey::PageDown;
        case 82: return UsbKey::Insert;
        case 83: return UsbKey::Delete;
        case 91: return UsbKey::LeftGui;
        case 92: return UsbKey::RightGui;
        case 93: return UsbKey::Application;
        default: return 0;
        }
    }
    for (int letter = 0; letter < 26; ++letter) {
        if (kLetters[letter] == scanCode)
            return UsbKey::A + letter;
    }
    if (scanCode >= 2 && scanCode <= 11)
        return UsbKey::Digit1 + (scanCode - 2);
    if (scanCode >= 59 && scanCode <= 68)
        return UsbKey::F1 + (scanCode - 59);
    switch (scanCode) {
    case 1: return UsbKey::Escape;
    case 12: return UsbKey::Minus;
    case 13: return UsbKey::Equals;
    case 14: return UsbKey::Backspace;
    case 15: return UsbKey::Tab;
    case 26: return UsbKey::LeftBracket;
    case 27: return UsbKey::RightBracket;
    case 28: return UsbKey::Return;
    case 29: return UsbKey::LeftCtrl;
    case 39: return UsbKey::Semicolon;
    case 40: return UsbKey::Apostrophe;
    case 41: return UsbKey::Grave;
    case 42: return UsbKey::LeftShift;
    case 43: return UsbKey::Backslash;
    case 51: return UsbKey::Comma;
    case 52: return UsbKey::Period;
    case 53: return UsbKey::Slash;
    case 54: return UsbKey::RightShift;
    case 55: return UsbKey::KeypadMultiply;
    case 56: return UsbKey::LeftAlt;
    case 57: return UsbKey::Space;
    case 58: return UsbKey::CapsLock;
    case 69: return UsbKey::Pause;
    case 70: return UsbKey::ScrollLock;
    case 71: return UsbKey::Keypad1 + 6;
    case 72: return UsbKey::Keypad1 + 7;
    case 73: return UsbKey::Keypad1 + 8;
    case 74: return UsbKey::KeypadMinus;
    case 75: return UsbKey::Keypad1 + 3;
    case 76: return UsbKey::Keypad1 + 4;
    case 77: return UsbKey::Keypad1 + 5;
    case 78: return UsbKey::KeypadPlus;
    case 79: return UsbKey::Keypad1 + 0;
    case 80: return UsbKey::Keypad1 + 1;
    case 81: return UsbKey::Keypad1 + 2;
    case 82: return UsbKey::Keypad0;
    case 83: return UsbKey::KeypadPeriod;
    case 86: return UsbKey::NonUsBackslash;
    case 87: return UsbKey::F1 + 10;
    case 88: return UsbKey::F12;
    default: return 0;
    }
}

// The clipboard is read on the window's thread; the program's thread posts
// a request and waits for the answer.
class ClipboardBridge {
  public:
    std::string request(HWND window)
    {
        std::unique_lock lock(mutex_);
        pending_ = true;
        answered_ = false;
        PostMessageW(window, kWakeForClipboard, 0, 0);
        answeredSignal_.wait(lock, [this] { return answered_; });
        return answer_;
    }

    void serve(HWND window)
    {
        std::lock_guard lock(mutex_);
        if (!pending_)
            return;
        answer_.clear();
        if (OpenClipboard(window)) {
            if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
                if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
                    answer_ = utf8ToCp437(utf8FromWide(text), true);
                    GlobalUnlock(data);
                }
            }
            CloseClipboard();
        }
        pending_ = false;
        answered_ = true;
        answeredSignal_.notify_all();
    }

    // The window is going: nobody is left to answer.
    void abandon()
    {
        std::lock_guard lock(mutex_);
        answer_.clear();
        answered_ = true;
        answeredSignal_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable answeredSignal_;
    bool pending_ = false;
    bool answered_ = false;
    std::string answer_;
};

// The calls of newer Windows versions, looked up so the program still
// starts where they are missing (it is then zoomed by the system, or not).
template <typename Function> Function userCall(const char* name)
{
    HMODULE user = GetModuleHandleW(L"user32.dll");
    return user != nullptr ? reinterpret_cast<Function>(
                                 reinterpret_cast<void (*)()>(GetProcAddress(user, name)))
                           : nullptr;
}

// Per-monitor DPI aware (v2): the window gets the monitor's real pixels and
// is told when it moves to a monitor of another scale. The manifest says so
// too; this covers a program started without it.
void becomeDpiAware()
{
    using SetContext = BOOL(WINAPI*)(HANDLE);
    if (auto set = userCall<SetContext>("SetProcessDpiAwarenessContext"))
        set(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)));  // per monitor v2
}

UINT windowDpi(HWND window)
{
    using GetDpi = UINT(WINAPI*)(HWND);
    if (auto get = userCall<GetDpi>("GetDpiForWindow")) {
        if (UINT dpi = get(window))
            return dpi;
    }
    HDC dc = GetDC(window);
    const int dpi = dc != nullptr ? GetDeviceCaps(dc, LOGPIXELSX) : 0;
    if (dc != nullptr)
        ReleaseDC(window, dc);
    return dpi > 0 ? static_cast<UINT>(dpi) : kBaseDpi;
}

// The frame around a client area of `width` x `height` at `dpi`.
RECT frameFor(int width, int height, UINT dpi)
{
    RECT frame{0, 0, width, height};
    using Adjust = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    if (auto adjust = userCall<Adjust>("AdjustWindowRectExForDpi"))
        adjust(&frame, kWindowStyle, FALSE, 0, dpi);
    else
        AdjustWindowRectEx(&frame, kWindowStyle, FALSE, 0);
    return frame;
}

// The person's choice (remembered between runs), else the monitor's scale.
struct Zoom {
    std::filesystem::path file;
    std::optional<int> chosen;
    int desktop = 1;
    int shown = 1;

    int wanted() const { return chosen.value_or(desktop); }
};

// An invisible system caret on the text cursor's cell: magnifiers and
// other tools that follow the text cursor move with the typing. It exists
// while the window has the keyboard focus.
struct SystemCaret {
    bool created = false;
    POINT place{-1, -1};

    void create(HWND window, int zoom)
    {
        destroy();
        created = CreateCaret(window, nullptr, kCellWidth * zoom, kCellHeight * zoom) != 0;
        place = {-1, -1};
    }

    void destroy()
    {
        if (created)
            DestroyCaret();
        created = false;
    }

    // Moves it to the cursor's cell when that moved.
    void follow(const TextScreen& screen, int zoom)
    {
        if (!created)
            return;
        const POINT cell{(screen.cursorColumn() - 1) * kCellWidth * zoom,
                         (screen.cursorRow() - 1) * kCellHeight * zoom};
        if (cell.x == place.x && cell.y == place.y)
            return;
        if (SetCaretPos(cell.x, cell.y))
            place = cell;
    }
};

struct WindowState {
    TextScreen* screen = nullptr;
    SystemCaret caret;
    ClipboardBridge clipboard;
    std::vector<Color> pixels;
    uint64_t shown = 0;
    bool mouseTracked = false;
    bool finished = false;
    bool swallowChar = false;  // the character of a zoom key (or keypad minus) is still to come
    Zoom zoom;
};

// The largest zoom whose window fits in the work area of `monitor`.
int fittingOn(HMONITOR monitor, int wanted, UINT dpi)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (monitor == nullptr || !GetMonitorInfoW(monitor, &info))
        return fittingZoom(wanted, 0, 0);
    const RECT frame = frameFor(0, 0, dpi);
    return fittingZoom(wanted, (info.rcWork.right - info.rcWork.left) - (frame.right - frame.left),
                       (info.rcWork.bottom - info.rcWork.top) - (frame.bottom - frame.top));
}

// Shows the picture at `zoom`: the client area becomes 576 x 352 times it.
void applyZoom(HWND window, WindowState& state, int zoom, const RECT* place = nullptr)
{
    state.zoom.shown = zoom;
    const RECT frame = frameFor(kScreenWidth * zoom, kScreenHeight * zoom, windowDpi(window));
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (place == nullptr)
        flags |= SWP_NOMOVE;
    SetWindowPos(window, nullptr, place ? place->left : 0, place ? place->top : 0,
                 frame.right - frame.left, frame.bottom - frame.top, flags);
    state.screen->setMouse(-1, -1, -1);
    if (state.caret.created)
        state.caret.create(window, zoom);  // the caret is a cell, at the new size
    InvalidateRect(window, nullptr, FALSE);
}

void stepZoom(HWND window, WindowState& state, int steps)
{
    const int next = fittingOn(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST),
                               state.zoom.shown + steps, windowDpi(window));
    if (next == state.zoom.shown)
        return;
    state.zoom.chosen = next;
    if (!state.zoom.file.empty())
        rememberZoom(state.zoom.file, next);
    applyZoom(window, state, next);
}

// The character a zoom key types unshifted, whatever the layout.
int zoomCharacter(WPARAM virtualKey)
{
    switch (virtualKey) {
    case VK_OEM_PLUS:
    case VK_ADD: return '+';
    case VK_OEM_MINUS:
    case VK_SUBTRACT: return '-';
    default: return 0;
    }
}

int buttonBits(WPARAM flags)
{
    return ((flags & MK_LBUTTON) ? 1 : 0) | ((flags & MK_RBUTTON) ? 2 : 0) |
           ((flags & MK_MBUTTON) ? 4 : 0);
}

// Returns the zoom step of Ctrl+Plus / Ctrl+Minus (0 for other keys); those
// keys do not reach the program. `ownText` is set for a key that queued a
// code of its own for what it types (the keypad's minus).
int handleKey(TextScreen& screen, WPARAM virtualKey, LPARAM flags, bool down, bool& ownText)
{
    ownText = false;
    int scanCode = (flags >> 16) & 0xFF;
    const bool extended = (flags >> 24) & 1;
    if (scanCode == 0)
        scanCode = static_cast<int>(MapVirtualKeyW(static_cast<UINT>(virtualKey), MAPVK_VK_TO_VSC));
    int usbKey = usbKeyFromScanCode(scanCode, extended);
    if (virtualKey == VK_NUMLOCK)
        usbKey = UsbKey::NumLock;
    else if (virtualKey == VK_PAUSE)
        usbKey = UsbKey::Pause;
    const int pcCode = pcScanCode(usbKey);
    if (pcCode >= 0)
        screen.setKeyDown(pcCode, down);
    screen.setShiftDown(GetKeyState(VK_SHIFT) < 0);
    if (!down)
        return 0;
    const int step = zoomStepForKey(usbKey, zoomCharacter(virtualKey), GetKeyState(VK_CONTROL) < 0);
    if (step != 0)
        return step;
    KeyPress press;
    press.usbKey = usbKey;
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        press.character = static_cast<int>(virtualKey - 'A' + 'a');
    press.ctrl = GetKeyState(VK_CONTROL) < 0;
    press.alt = GetKeyState(VK_MENU) < 0;
    press.numLock = (GetKeyState(VK_NUMLOCK) & 1) != 0;
    const std::string code = keyCodeForPress(press);
    ownText = code == Key::KeypadMinus;
    if (!code.empty())
        screen.queueKey(code);
    return 0;
}

void releaseAllKeys(TextScreen& screen)
{
    for (int scanCode = 0; scanCode < 128; ++scanCode)
        screen.setKeyDown(scanCode, false);
    screen.setShiftDown(false);
}

void paint(HWND window, WindowState& state)
{
    state.shown = state.screen->copyPixelsIfChanged(state.shown, state.pixels);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (state.pixels.size() == static_cast<std::size_t>(kScreenWidth) * kScreenHeight) {
        // 0x00RRGGBB is the byte order of a 32-bit DIB; a negative height
        // puts the first row at the top. COLORONCOLOR repeats pixels,
        // never blends them.
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = kScreenWidth;
        info.bmiHeader.biHeight = -kScreenHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        const int zoom = state.zoom.shown;
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchDIBits(dc, 0, 0, kScreenWidth * zoom, kScreenHeight * zoom, 0, 0, kScreenWidth,
                      kScreenHeight, state.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    }
    EndPaint(window, &ps);
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* state = reinterpret_cast<WindowState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (state == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    TextScreen& screen = *state->screen;
    switch (message) {
    case WM_CLOSE:
        // The close button is a key for the program; the window stays.
        if (!state->finished)
            screen.queueKey(Key::Close);
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP: {
        const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
        bool ownText = false;
        const int zoomStep = handleKey(screen, wParam, lParam, down, ownText);
        if (down)
            state->swallowChar = zoomStep != 0 || ownText;
        if (zoomStep != 0)
            stepZoom(window, *state, zoomStep);
        // Alt+F4 still asks to close; other system keys (F10, Alt) must not
        // open the window menu.
        if (message == WM_SYSKEYDOWN && wParam == VK_F4)
            return DefWindowProcW(window, message, wParam, lParam);
        return 0;
    }
    case WM_CHAR: {
        if (state->swallowChar) {
            state->swallowChar = false;
            return 0;
        }
        wchar_t text[2] = {static_cast<wchar_t>(wParam), 0};
        // Control characters come as key codes from the key-down instead.
        for (char byte : keyBytesForText(utf8FromWide(text)))
            screen.queueKey(std::string(1, byte));
        return 0;
    }
    case WM_SYSCHAR: return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: {
        if (!state->mouseTracked) {
            TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, 0};
            state->mouseTracked = TrackMouseEvent(&track) != 0;
        }
        const int buttons = buttonBits(wParam);
        // Held buttons keep the pointer's events, also outside the window.
        if (buttons != 0)
            SetCapture(window);
        else if (GetCapture() == window)
            ReleaseCapture();
        // Window pixels to the picture's pixels, which the program reads.
        const PicturePoint point =
            picturePointAt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)),
                           state->zoom.shown);
        if (point.x < 0)
            screen.setMouse(-1, -1, -1);
        else
            screen.setMouse(point.x, point.y, buttons);
        return 0;
    }
    case WM_DPICHANGED: {
        // Moved to a monitor of another scale: follow it, unless the person
        // chose a zoom; either way what fits there.
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        const UINT dpi = LOWORD(wParam);
        state->zoom.desktop = zoomForDpi(dpi);
        const int zoom = fittingOn(MonitorFromRect(suggested, MONITOR_DEFAULTTONEAREST),
                                   state->zoom.wanted(), dpi);
        applyZoom(window, *state, zoom, suggested);
        return 0;
    }
    case WM_MOUSELEAVE:
        state->mouseTracked = false;
        screen.setMouse(-1, -1, -1);
        return 0;
    case WM_SETFOCUS:
        state->caret.create(window, state->zoom.shown);
        state->caret.follow(screen, state->zoom.shown);
        return 0;
    case WM_KILLFOCUS:
        // Key-up and button-up of what is released elsewhere never arrive.
        releaseAllKeys(screen);
        screen.setMouse(-1, -1, -1);
        state->caret.destroy();
        return 0;
    case WM_TIMER:
        // A cursor move that draws nothing sends no wake-up.
        if (wParam == kCaretTimer)
            state->caret.follow(screen, state->zoom.shown);
        return 0;
    case WM_PAINT:
        paint(window, *state);
        state->caret.follow(screen, state->zoom.shown);
        return 0;
    case WM_ERASEBKGND: return 1;
    case kWakeForPixels: InvalidateRect(window, nullptr, FALSE); return 0;
    case kWakeForClipboard: state->clipboard.serve(window); return 0;
    case kWakeForFront: bringWindowToForeground(window); return 0;
    case kProgramFinished:
        state->finished = true;
        DestroyWindow(window);
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

HWND openWindow(HINSTANCE instance, WindowState& state)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // The exe's own W icon in the title bar and on the taskbar; the
    // generic one only where the exe carries none.
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kIconResource));
    if (windowClass.hIcon == nullptr)
        windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconResource),
                                                        IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kWindowClassName;
    if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return nullptr;
    const RECT frame = frameFor(kScreenWidth, kScreenHeight, kBaseDpi);
    HWND window = CreateWindowExW(0, kWindowClassName, L"Wexel", kWindowStyle, CW_USEDEFAULT,
                                  CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                                  nullptr, nullptr, instance, nullptr);
    if (window == nullptr)
        return nullptr;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
    // The monitor it opened on decides the first zoom.
    state.zoom.desktop = zoomForDpi(windowDpi(window));
    applyZoom(window, state,
              fittingOn(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), state.zoom.wanted(),
                        windowDpi(window)));
    return window;
}

}  // namespace

int runInWindow(TextScreen& screen, const WindowOptions& options, std::function<void()> program)
{
    becomeDpiAware();
    WindowState state;
    state.screen = &screen;
    state.zoom.file = options.zoomFile;
    if (!state.zoom.file.empty())
        state.zoom.chosen = readRememberedZoom(state.zoom.file);
    HWND window = openWindow(GetModuleHandleW(nullptr), state);
    if (window == nullptr) {
        std::fprintf(stderr, "wexel: cannot open a window (error %lu)\n", GetLastError());
        return 1;
    }
    screen.setClipboardReader([&state, window] { return state.clipboard.request(window); });
    screen.setChangeNotifier([window] { PostMessageW(window, kWakeForPixels, 0, 0); });
    screen.setFrontRequestHandler([window] { PostMessageW(window, kWakeForFront, 0, 0); });
    SetTimer(window, kCaretTimer, kCaretFollowMs, nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    SetForegroundWindow(window);

    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            program();
        } catch (...) {
            failure = std::current_exception();
        }
        PostMessageW(window, kProgramFinished, 0, 0);
    });

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    state.clipboard.abandon();
    worker.join();
    screen.setChangeNotifier(nullptr);
    screen.setClipboardReader(nullptr);
    screen.setFrontRequestHandler(nullptr);
    if (failure)
        std::rethrow_exception(failure);
    return 0;
}
