#include "platform/front_request.h"

#include <windows.h>

#include "platform/window_foreground_win32.h"

FrontRequestListener::~FrontRequestListener() = default;

// A second start raises the window itself (bringRunningWindowToFront).
bool FrontRequestListener::start(const std::filesystem::path&, std::function<void()>)
{
    return true;
}

void FrontRequestListener::stop() {}

bool bringRunningWindowToFront(const std::filesystem::path&)
{
    // Window classes are per session: this finds only this user's window.
    HWND window = FindWindowW(kWindowClassName, nullptr);
    if (window == nullptr)
        return false;
    // The person just started this copy, so Windows lets it hand the
    // foreground on.
    bringWindowToForeground(window);
    return true;
}

bool bringWindowToForeground(HWND window)
{
    if (IsIconic(window))
        ShowWindow(window, SW_RESTORE);
    if (GetForegroundWindow() == window)
        return true;
    if (SetForegroundWindow(window) && GetForegroundWindow() == window)
        return true;
    FLASHWINFO flash{};
    flash.cbSize = sizeof flash;
    flash.hwnd = window;
    flash.dwFlags = FLASHW_ALL | FLASHW_TIMERNOFG;
    FlashWindowEx(&flash);
    return false;
}
