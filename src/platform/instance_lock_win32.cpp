#include "platform/instance_lock.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

InstanceLock::~InstanceLock()
{
    release();
}

InstanceLock::Result InstanceLock::acquire(const std::filesystem::path& folder)
{
    release();
    // Opened without sharing: a second copy cannot open it at all. Windows
    // closes the handle when the process ends, also after a crash, and the
    // file goes with the last handle. Not inherited by an editor we start.
    const std::filesystem::path path = folder / L"wexel.lock";
    HANDLE handle = INVALID_HANDLE_VALUE;
    // A holder that just ended leaves its file being deleted for a moment,
    // and opening it is denied then: try again shortly before giving up.
    for (int attempt = 0; handle == INVALID_HANDLE_VALUE; ++attempt) {
        handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle != INVALID_HANDLE_VALUE)
            break;
        const DWORD error = GetLastError();
        if (error == ERROR_SHARING_VIOLATION)
            return Result::HeldElsewhere;
        if (error != ERROR_ACCESS_DENIED)
            return Result::Failed;
        if (attempt == 50) {
            // Still denied: a file there is another copy's; without one the
            // folder itself is the trouble.
            return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES
                       ? Result::HeldElsewhere
                       : Result::Failed;
        }
        Sleep(10);
    }
    fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR);
    if (fd_ < 0) {
        CloseHandle(handle);
        return Result::Failed;
    }
    return Result::Acquired;
}

void InstanceLock::release()
{
    if (fd_ >= 0)
        _close(fd_);
    fd_ = -1;
}
