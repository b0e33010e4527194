/*
 * Gives the loopback functions on top of Winsock. listenOnLoopback starts the library, so it has
 * to come before the other calls. Sockets travel as SocketHandle and are turned back by native
 * where Winsock needs them. Reads and accepts wait in WSAPoll first, and blocked sends end through
 * a timeout set on each accepted connection.
 */
#include "platform/loopback_socket.h"

#include <winsock2.h>
#include <algorithm>
#include <ws2tcpip.h>

namespace {

// Winsock takes this timeout as a DWORD in milliseconds, not as a timeval.
constexpr DWORD kSendTimeoutMilliseconds = 10000;

// Winsock is started once, on first use, and left to the process's end.
bool winsockStarted()
{
    // A static local is initialised once, even when threads arrive together. A failed start is
    // remembered too and not tried again.
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

bool waitUntilReadable(SOCKET socket, int milliseconds)
{
    WSAPOLLFD wanted{};
    wanted.fd = socket;
    wanted.events = POLLRDNORM;
    // Zero means the time ran out and an error is negative, so both count as not readable.
    return WSAPoll(&wanted, 1, milliseconds) > 0;
}

SOCKET native(SocketHandle handle)
{
    // INVALID_SOCKET has all bits set, so it and kNoSocket (-1) convert into each other.
    return static_cast<SOCKET>(handle);
}

}  // namespace

SocketHandle listenOnLoopback(int& port)
{
    if (!winsockStarted())
        return kNoSocket;
    const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (listener == INVALID_SOCKET)
        return kNoSocket;
    // No other program may take over the port while we listen.
    BOOL exclusive = TRUE;
    // Set before bind, because the option governs how the port is bound.
    setsockopt(listener, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive),
               sizeof exclusive);
    // The zeroed struct leaves sin_port at 0, which asks the system for a free port; getsockname
    // then fills in the real one.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 16) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        closesocket(listener);
        return kNoSocket;
    }
    port = ntohs(address.sin_port);
    return static_cast<SocketHandle>(listener);
}

SocketHandle acceptConnection(SocketHandle listener, int milliseconds)
{
    if (!waitUntilReadable(native(listener), milliseconds))
        return kNoSocket;
    const SOCKET connection = accept(native(listener), nullptr, nullptr);
    if (connection == INVALID_SOCKET)
        return kNoSocket;
    const DWORD timeout = kSendTimeoutMilliseconds;
    setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeout),
               sizeof timeout);
    return static_cast<SocketHandle>(connection);
}

Received receiveSome(SocketHandle connection, char* buffer, std::size_t size, std::size_t& got,
                     int milliseconds)
{
    got = 0;
    if (!waitUntilReadable(native(connection), milliseconds))
        return Received::Nothing;
    const int n = recv(native(connection), buffer, static_cast<int>(size), 0);
    // 0 is an orderly end by the other side and a negative value an error; the caller sees Closed
    // for both.
    if (n <= 0)
        return Received::Closed;
    got = static_cast<std::size_t>(n);
    return Received::Data;
}

bool sendAll(SocketHandle connection, std::string_view bytes)
{
    while (!bytes.empty()) {
        // send takes its length as an int, so the size is capped at 1 MiB before the cast. A text
        // of 2.5 MiB needs at least three rounds.
        const int piece = static_cast<int>(std::min<std::size_t>(bytes.size(), 1 << 20));
        const int sent = send(native(connection), bytes.data(), piece, 0);
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

void closeSocket(SocketHandle socket)
{
    if (socket != kNoSocket)
        closesocket(native(socket));
}
