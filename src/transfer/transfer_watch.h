// What may end an SFTP run's transfers after the login, where no transfer
// library watches them: the person's cancel check and the low-speed limit.
// The SSH connection reports every wait on the server to it.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

class TransferWatch {
  public:
    // A run stops when `cancelled` says so, or when fewer than
    // `slowBytesPerSecond` moved over `stallSeconds` of waiting on the server.
    TransferWatch(std::function<bool()> cancelled, long stallSeconds, long slowBytesPerSecond);

    // `bytes` moved after `waited` on the server (0 bytes: the wait ran
    // out); false when the run must stop. Once it said stop, it keeps
    // saying so, except for a cancel while cancelling is off.
    bool moved(std::size_t bytes, std::chrono::milliseconds waited);

    // Off while the page itself is written or renamed, which must not stop
    // half way.
    void allowCancel(bool allowed) { cancelAllowed_ = allowed; }
    bool wasCancelled() const { return cancelled_; }
    bool wasTooSlow() const { return tooSlow_; }

  private:
    std::function<bool()> cancelCheck_;
    std::chrono::milliseconds span_;
    long long leastBytes_;  // over one span
    // Time is counted only while waiting on the server, so that a question
    // to the person between two requests is no slow line.
    std::chrono::milliseconds waited_{0};
    long long bytes_ = 0;
    bool cancelAllowed_ = true;
    bool cancelled_ = false;
    bool tooSlow_ = false;
};
