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
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        // Access is also denied while the holder's file is being deleted;
        // without such a file the folder itself is the trouble.
        const DWORD error = GetLastError();
        const bool held = error == ERROR_SHARING_VIOLATION ||
                          (error == ERROR_ACCESS_DENIED &&
                           GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES);
        return held ? Result::HeldElsewhere : Result::Failed;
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
