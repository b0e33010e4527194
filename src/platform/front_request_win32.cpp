#include "platform/front_request.h"

#include <windows.h>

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
    if (IsIconic(window))
        ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
    return true;
}
