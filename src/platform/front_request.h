// A second start brings the running window to the front. On Linux the
// running window listens on a socket in its private temporary folder and a
// second start pokes it; on Windows a second start finds the window by its
// class and raises it itself (Windows lets the process the person just
// started hand the foreground on), so nothing listens there.
#pragma once

#include <filesystem>
#include <functional>
#include <thread>

// The Win32 window's class, by which a second start finds it.
inline constexpr const wchar_t* kWindowClassName = L"WexelWindow";

// The socket's name in the temporary folder (Linux).
inline constexpr const char* kFrontRequestName = "wexel.front";

class FrontRequestListener {
  public:
    FrontRequestListener() = default;
    ~FrontRequestListener();  // stops listening
    FrontRequestListener(const FrontRequestListener&) = delete;
    FrontRequestListener& operator=(const FrontRequestListener&) = delete;

    // Listens in `folder` (the private temporary folder, guarded by this
    // copy's lock); `onRequest` runs on the listener's own thread at every
    // poke, so it must only post a wake-up. False when it cannot listen
    // (the window works without it).
    bool start(const std::filesystem::path& folder, std::function<void()> onRequest);
    void stop();

  private:
    int socket_ = -1;
    int stopPipe_[2] = {-1, -1};
    std::filesystem::path path_;
    std::thread thread_;
};

// Asks the copy that runs with `folder` as its temporary folder to bring its
// window to the front. True when a window took the request; false when the
// running copy has no window (a cycle on the command line) or cannot be
// reached.
bool bringRunningWindowToFront(const std::filesystem::path& folder);
