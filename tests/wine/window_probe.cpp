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
#include <cwctype>
#include <string>
#include <utility>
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

// The file name of a path, in lower case, for comparing module names.
std::wstring lowerFileName(std::wstring path)
{
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash != std::wstring::npos)
        path.erase(0, slash + 1);
    for (wchar_t& c : path)
        c = static_cast<wchar_t>(towlower(c));
    return path;
}

// Where an icon was loaded from: its module's file name and resource number
// (0 when the system does not say).
std::pair<std::wstring, WORD> iconSource(HICON icon)
{
    ICONINFOEXW info{};
    info.cbSize = sizeof info;
    if (icon == nullptr || !GetIconInfoExW(icon, &info))
        return {L"", 0};
    if (info.hbmColor != nullptr)
        DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr)
        DeleteObject(info.hbmMask);
    return {lowerFileName(info.szModName), info.wResID};
}

int probeIcon(HWND window, const std::wstring& exe)
{
    const auto classIcon = reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICON));
    // Loaded as the window loads it: the size Windows picks for a class icon.
    HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    const HICON own = module != nullptr ? LoadIconW(module, MAKEINTRESOURCEW(1)) : nullptr;
    const std::vector<unsigned char> shown = iconPixels(classIcon);
    // The pixels, or else where the icon came from: Wine draws a class
    // icon's pixels apart from the same icon loaded again.
    const auto source = iconSource(classIcon);
    const char* verdict = "other";
    if (!shown.empty() && shown == iconPixels(own))
        verdict = "own";
    else if (source.second == 1 && source.first == lowerFileName(exe))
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
