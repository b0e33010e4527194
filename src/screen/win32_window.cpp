// The window of window mode on Windows: a Win32 window of 576 x 352 client
// pixels painted with GDI from the screen's pixel buffer. Same contract as
// the SDL window (screen/sdl_window.h).
#include "screen/sdl_window.h"

#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32_text.h"
#include "platform/cp437.h"
#include "screen/key_translation.h"
#include "screen/text_screen.h"

namespace {

constexpr UINT kWakeForPixels = WM_APP + 1;
constexpr UINT kWakeForClipboard = WM_APP + 2;
constexpr UINT kProgramFinished = WM_APP + 3;
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr wchar_t kClassName[] = L"WexelWindow";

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

struct WindowState {
    TextScreen* screen = nullptr;
    ClipboardBridge clipboard;
    std::vector<Color> pixels;
    uint64_t shown = 0;
    bool mouseTracked = false;
    bool finished = false;
};

int buttonBits(WPARAM flags)
{
    return ((flags & MK_LBUTTON) ? 1 : 0) | ((flags & MK_RBUTTON) ? 2 : 0) |
           ((flags & MK_MBUTTON) ? 4 : 0);
}

void handleKey(TextScreen& screen, WPARAM virtualKey, LPARAM flags, bool down)
{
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
        return;
    KeyPress press;
    press.usbKey = usbKey;
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        press.character = static_cast<int>(virtualKey - 'A' + 'a');
    press.ctrl = GetKeyState(VK_CONTROL) < 0;
    press.alt = GetKeyState(VK_MENU) < 0;
    press.numLock = (GetKeyState(VK_NUMLOCK) & 1) != 0;
    const std::string code = keyCodeForPress(press);
    if (!code.empty())
        screen.queueKey(code);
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
        // puts the first row at the top.
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = kScreenWidth;
        info.bmiHeader.biHeight = -kScreenHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        SetDIBitsToDevice(dc, 0, 0, kScreenWidth, kScreenHeight, 0, 0, 0, kScreenHeight,
                          state.pixels.data(), &info, DIB_RGB_COLORS);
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
        handleKey(screen, wParam, lParam, down);
        // Alt+F4 still asks to close; other system keys (F10, Alt) must not
        // open the window menu.
        if (message == WM_SYSKEYDOWN && wParam == VK_F4)
            return DefWindowProcW(window, message, wParam, lParam);
        return 0;
    }
    case WM_CHAR: {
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
        const int x = static_cast<short>(LOWORD(lParam));
        const int y = static_cast<short>(HIWORD(lParam));
        if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight)
            screen.setMouse(-1, -1, -1);
        else
            screen.setMouse(x, y, buttons);
        return 0;
    }
    case WM_MOUSELEAVE:
        state->mouseTracked = false;
        screen.setMouse(-1, -1, -1);
        return 0;
    case WM_KILLFOCUS:
        // Key-up and button-up of what is released elsewhere never arrive.
        releaseAllKeys(screen);
        screen.setMouse(-1, -1, -1);
        return 0;
    case WM_PAINT: paint(window, *state); return 0;
    case WM_ERASEBKGND: return 1;
    case kWakeForPixels: InvalidateRect(window, nullptr, FALSE); return 0;
    case kWakeForClipboard: state->clipboard.serve(window); return 0;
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
    windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kClassName;
    if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return nullptr;
    RECT frame{0, 0, kScreenWidth, kScreenHeight};
    AdjustWindowRectEx(&frame, kWindowStyle, FALSE, 0);
    HWND window = CreateWindowExW(0, kClassName, L"Wexel", kWindowStyle, CW_USEDEFAULT,
                                  CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                                  nullptr, nullptr, instance, nullptr);
    if (window == nullptr)
        return nullptr;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
    return window;
}

}  // namespace

int runInWindow(TextScreen& screen, std::function<void()> program)
{
    WindowState state;
    state.screen = &screen;
    HWND window = openWindow(GetModuleHandleW(nullptr), state);
    if (window == nullptr) {
        std::fprintf(stderr, "wexel: cannot open a window (error %lu)\n", GetLastError());
        return 1;
    }
    screen.setClipboardReader([&state, window] { return state.clipboard.request(window); });
    screen.setChangeNotifier([window] { PostMessageW(window, kWakeForPixels, 0, 0); });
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
    if (failure)
        std::rethrow_exception(failure);
    return 0;
}
