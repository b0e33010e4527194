/*
 * Holds an flock on a file in the folder for as long as fd_ stays open. acquire first gives up a
 * lock this object already has; release and the destructor end it by closing the descriptor.
 */
#include "platform/instance_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

InstanceLock::~InstanceLock()
{
    release();
}

InstanceLock::Result InstanceLock::acquire(const std::filesystem::path& folder)
{
    release();
    // Close-on-exec: an editor or browser we start must not keep the lock
    // after we end.
    std::filesystem::path path = folder / "wexel.lock";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return Result::Failed;
    // LOCK_NB makes a lock held elsewhere fail at once instead of waiting.
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        // Kept first, since close may change errno.
        int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Result::HeldElsewhere : Result::Failed;
    }
    fd_ = fd;
    return Result::Acquired;
}

void InstanceLock::release()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}
