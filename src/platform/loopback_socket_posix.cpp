/*
 * Wraps IPv4 stream sockets so that waits are bounded. A listener comes first, acceptConnection
 * takes connections from it, and the holder of each handle gives it back through closeSocket.
 * Accepting and receiving poll before they touch the socket, while sending relies on a timeout set
 * when the connection was accepted.
 */
#include "platform/loopback_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr int kSendTimeoutSeconds = 10;

bool waitUntilReadable(int socket, int milliseconds)
{
    pollfd wanted{socket, POLLIN, 0};
    int ready = 0;
    // A signal starts the wait again with the full time, so it can last longer than asked.
    do {
        ready = poll(&wanted, 1, milliseconds);
    } while (ready < 0 && errno == EINTR);
    // poll also reports errors and hang-ups as ready; the accept or recv that follows then finds
    // out which it was.
    return ready > 0;
}

}  // namespace

SocketHandle listenOnLoopback(int& port)
{
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return kNoSocket;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname below reads its choice back.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 16) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(listener);
        return kNoSocket;
    }
    port = ntohs(address.sin_port);
    return listener;
}

SocketHandle acceptConnection(SocketHandle listener, int milliseconds)
{
    if (!waitUntilReadable(static_cast<int>(listener), milliseconds))
        return kNoSocket;
    const int connection = accept4(static_cast<int>(listener), nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0)
        return kNoSocket;
    // A send that stays blocked for 10 seconds fails, which sendAll turns into false.
    const timeval timeout{kSendTimeoutSeconds, 0};
    setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    return connection;
}

Received receiveSome(SocketHandle connection, char* buffer, std::size_t size, std::size_t& got,
                     int milliseconds)
{
    got = 0;
    if (!waitUntilReadable(static_cast<int>(connection), milliseconds))
        return Received::Nothing;
    ssize_t n = 0;
    do {
        n = recv(static_cast<int>(connection), buffer, size, 0);
    } while (n < 0 && errno == EINTR);
    // recv gives 0 when the other side has ended its sending, so that and an error both become
    // Closed.
    if (n <= 0)
        return Received::Closed;
    got = static_cast<std::size_t>(n);
    return Received::Data;
}

bool sendAll(SocketHandle connection, std::string_view bytes)
{
    while (!bytes.empty()) {
        // A browser that closed the tab must not end the program.
        const ssize_t sent =
            send(static_cast<int>(connection), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        // send may take only a part: of 5000 bytes with 3000 taken, the last 2000 go round again.
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

void closeSocket(SocketHandle socket)
{
    if (socket != kNoSocket)
        close(static_cast<int>(socket));
}
