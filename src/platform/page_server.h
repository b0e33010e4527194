// The preview's web server: one page, on 127.0.0.1, on a free port, under a
// path nobody can guess (128 random bits), so no other program or web site
// can read it. It answers that one address and nothing else (404), runs on
// its own thread and ends with stop().
#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <thread>

#include "platform/loopback_socket.h"

struct ServedPage {
    std::string body;
    std::string contentType;  // "text/html; charset=utf-8"
};

// The whole response to a request whose head (up to the blank line) is
// `request`: the page for GET (HEAD: without the body) of `path`, else 404.
std::string responseTo(std::string_view request, std::string_view path, const ServedPage& page);

class PageServer {
  public:
    PageServer() = default;
    ~PageServer();
    PageServer(const PageServer&) = delete;
    PageServer& operator=(const PageServer&) = delete;

    // Starts serving `page`; false when no socket or no random path could
    // be had.
    bool start(ServedPage page);

    // "http://127.0.0.1:port/path" of the page, once started.
    const std::string& address() const { return address_; }

    // Stops answering and closes the port; waits for requests under way.
    void stop();

  private:
    void serve();
    void answer(SocketHandle connection);

    ServedPage page_;
    std::string path_;
    std::string address_;
    SocketHandle listener_ = kNoSocket;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    std::atomic<int> connectionsOpen_{0};
};
