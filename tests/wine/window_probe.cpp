// Test helper: looks at the Wexel window from outside, as a magnifier or
// the taskbar would, and prints what it found on one line:
//   wine wexel_window_probe.exe caret
//     -> "caret <1 when the window holds it> <left> <top> <right> <bottom>"
//        (client pixels; GetGUIThreadInfo of the window's thread)
//   wine wexel_window_probe.exe icon <wexel.exe as a Windows path>
//     -> "icon own", "icon generic" or "icon other": the window class's icon
//        against the exe's first icon and the system's generic one
// Exit code 2 when there is no Wexel window.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/front_request.h"

namespace {

// The 32-bit pixels of an icon's colour picture (empty when it has none).
std::vector<unsigned char> iconPixels(HICON icon)
{
    std::vector<unsigned char> pixels;
    ICONINFO info{};
    if (icon == nullptr || !GetIconInfo(icon, &info))
        return pixels;
    BITMAP bitmap{};
    if (info.hbmColor != nullptr && GetObjectW(info.hbmColor, sizeof bitmap, &bitmap) != 0) {
        BITMAPINFO format{};
        format.bmiHeader.biSize = sizeof format.bmiHeader;
        format.bmiHeader.biWidth = bitmap.bmWidth;
        format.bmiHeader.biHeight = bitmap.bmHeight;
        format.bmiHeader.biPlanes = 1;
        format.bmiHeader.biBitCount = 32;
        format.bmiHeader.biCompression = BI_RGB;
        pixels.resize(static_cast<std::size_t>(bitmap.bmWidth) * bitmap.bmHeight * 4);
        HDC dc = GetDC(nullptr);
        if (GetDIBits(dc, info.hbmColor, 0, bitmap.bmHeight, pixels.data(), &format,
                      DIB_RGB_COLORS) == 0)
            pixels.clear();
        ReleaseDC(nullptr, dc);
    }
    if (info.hbmColor != nullptr)
        DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr)
        DeleteObject(info.hbmMask);
    return pixels;
}

int probeCaret(HWND window)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) {
        std::printf("caret none\n");
        return 1;
    }
    std::printf("caret %d %ld %ld %ld %ld\n", info.hwndCaret == window ? 1 : 0, info.rcCaret.left,
                info.rcCaret.top, info.rcCaret.right, info.rcCaret.bottom);
    return 0;
}

int probeIcon(HWND window, const std::wstring& exe)
{
    const auto classIcon = reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICON));
    const int width = GetSystemMetrics(SM_CXICON);
    const int height = GetSystemMetrics(SM_CYICON);
    HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    const auto own = module != nullptr
                         ? static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                         width, height, 0))
                         : nullptr;
    const std::vector<unsigned char> shown = iconPixels(classIcon);
    const char* verdict = "other";
    if (!shown.empty() && shown == iconPixels(own))
        verdict = "own";
    else if (shown == iconPixels(LoadIconW(nullptr, IDI_APPLICATION)))
        verdict = "generic";
    std::printf("icon %s\n", verdict);
    return 0;
}

}  // namespace

int main()
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count < 2) {
        std::fprintf(stderr, "usage: wexel_window_probe caret | icon <exe>\n");
        return 125;
    }
    HWND window = FindWindowW(kWindowClassName, L"Wexel");
    if (window == nullptr) {
        std::printf("no window\n");
        return 2;
    }
    const std::wstring what = arguments[1];
    if (what == L"caret")
        return probeCaret(window);
    if (what == L"icon" && count >= 3)
        return probeIcon(window, arguments[2]);
    std::fprintf(stderr, "usage: wexel_window_probe caret | icon <exe>\n");
    return 125;
}
