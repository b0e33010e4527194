// The single-copy guard: an exclusive lock on "wexel.lock" in a folder (the
// temporary folder, the application-data folder), held for the whole run. The system releases it
// when the process ends, also after a crash.
#pragma once

#include <filesystem>

class InstanceLock {
  public:
    enum class Result {
        Acquired,       // this is the only running copy
        HeldElsewhere,  // another copy holds the lock
        Failed,         // the lock file could not be opened
    };

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    Result acquire(const std::filesystem::path& folder);
    void release();

  private:
    int fd_ = -1;
};
