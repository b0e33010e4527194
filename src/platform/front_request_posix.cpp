#include "platform/front_request.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr char kTaken = '1';
constexpr int kAnswerWaitSeconds = 5;  // a running window answers at once

// Runs `use` with the socket's address. A temporary folder deeper than an
// address can hold is reached through this process's handle of it instead.
template <typename Use> bool withAddress(const fs::path& folder, Use use)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string path = (folder / kFrontRequestName).string();
    int folderHandle = -1;
    if (path.size() >= sizeof address.sun_path) {
        folderHandle = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (folderHandle < 0)
            return false;
        path = "/proc/self/fd/" + std::to_string(folderHandle) + "/" + kFrontRequestName;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const bool result =
        use(reinterpret_cast<const sockaddr*>(&address), static_cast<socklen_t>(sizeof address));
    if (folderHandle >= 0)
        close(folderHandle);
    return result;
}

}  // namespace

FrontRequestListener::~FrontRequestListener()
{
    stop();
}

bool FrontRequestListener::start(const fs::path& folder, std::function<void()> onRequest)
{
    stop();
    socket_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket_ < 0)
        return false;
    path_ = folder / kFrontRequestName;
    // Whatever lies there was left by a copy that ended: this copy holds the lock.
    unlink(path_.c_str());
    // The socket file is the owner's alone from its first moment, like every
    // file of the temporary folder.
    const mode_t oldMask = umask(077);
    const bool bound = withAddress(folder, [this](const sockaddr* address, socklen_t size) {
        return bind(socket_, address, size) == 0;
    });
    umask(oldMask);
    const bool listening = bound && listen(socket_, 4) == 0 && pipe2(stopPipe_, O_CLOEXEC) == 0;
    if (!listening) {
        stop();
        return false;
    }
    thread_ = std::thread([this, onRequest = std::move(onRequest)] {
        while (true) {
            pollfd waits[2] = {{socket_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
            if (poll(waits, 2, -1) < 0 && errno != EINTR)
                return;
            if (waits[1].revents != 0)
                return;
            if ((waits[0].revents & POLLIN) == 0)
                continue;
            const int caller = accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
            if (caller < 0)
                continue;
            onRequest();
            (void)!write(caller, &kTaken, 1);
            close(caller);
        }
    });
    return true;
}

void FrontRequestListener::stop()
{
    if (thread_.joinable()) {
        (void)!write(stopPipe_[1], &kTaken, 1);
        thread_.join();
    }
    for (int& end : stopPipe_) {
        if (end >= 0)
            close(end);
        end = -1;
    }
    if (socket_ >= 0) {
        close(socket_);
        socket_ = -1;
        unlink(path_.c_str());
    }
}

bool bringRunningWindowToFront(const fs::path& folder)
{
    const int connection = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connection < 0)
        return false;
    timeval limit{kAnswerWaitSeconds, 0};
    setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    char answer = 0;
    const bool taken = withAddress(folder,
                                   [connection](const sockaddr* address, socklen_t size) {
                                       return connect(connection, address, size) == 0;
                                   }) &&
                       read(connection, &answer, 1) == 1 && answer == kTaken;
    close(connection);
    return taken;
}
