// TCP on the loopback address only, for the preview's small web server:
// nothing here can be reached from another machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

using SocketHandle = std::intptr_t;
inline constexpr SocketHandle kNoSocket = -1;

// A socket listening on 127.0.0.1 on a port the system chose (put into
// `port`); kNoSocket when none could be opened.
SocketHandle listenOnLoopback(int& port);

// A connection that came within `milliseconds`; kNoSocket when none did.
SocketHandle acceptConnection(SocketHandle listener, int milliseconds);

enum class Received { Data, Nothing, Closed };

// Bytes that came within `milliseconds`: Data (`got` set), Nothing yet, or
// Closed (the other side ended, or an error).
Received receiveSome(SocketHandle connection, char* buffer, std::size_t size, std::size_t& got,
                     int milliseconds);

// Sends all of `bytes`; false when the other side went away or stayed
// silent for seconds.
bool sendAll(SocketHandle connection, std::string_view bytes);

void closeSocket(SocketHandle socket);
