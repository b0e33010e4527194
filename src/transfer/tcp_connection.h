// A TCP connection opened by the transfer library (name lookup, IPv6, the
// time limit on both systems), for a protocol the program speaks itself.
#pragma once

#include <cstdint>
#include <string>

class TcpConnection {
  public:
    TcpConnection();
    ~TcpConnection();
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    // Connects to `host` (a name or an IP address, without brackets) and
    // `port` within `seconds`. False when no connection came.
    bool open(const std::string& host, int port, long seconds);

    // The connected socket, as the system numbers it.
    std::intptr_t socket() const;

    // What the server sends first, up to `size` bytes, waiting at most
    // `milliseconds`: "" when it says nothing in that time.
    std::string greeting(std::size_t size, long milliseconds);

  private:
    void* curl_ = nullptr;
};
