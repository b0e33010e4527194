/*
 * Serves one page over HTTP: a thread accepts connections and hands each to a detached thread,
 * which reads up to the blank line, sends what responseTo builds and closes. start sets the page,
 * path and address before the thread exists, so the others read them without a lock. The atomics
 * stopping_ and connectionsOpen_ let stop wait until no thread uses the object any more.
 */
#include "platform/page_server.h"

#include <chrono>

#include "platform/random_bytes.h"

namespace {

constexpr int kPollMilliseconds = 100;  // how soon stop() is noticed
// Tested before each read of at most 4096 bytes, so a request can end up somewhat larger.
constexpr std::size_t kLargestRequest = 16 * 1024;
constexpr auto kRequestTime = std::chrono::seconds(10);
constexpr int kMostConnections = 16;

std::string headers(std::string_view status, std::string_view contentType, std::size_t length)
{
    // No Referer to the live site's servers may carry the secret path.
    return "HTTP/1.1 " + std::string(status) + "\r\nContent-Type: " + std::string(contentType) +
           "\r\nContent-Length: " + std::to_string(length) +
           "\r\nCache-Control: no-store\r\nReferrer-Policy: no-referrer\r\n"
           "X-Content-Type-Options: nosniff\r\nConnection: close\r\n\r\n";
}

}  // namespace

std::string responseTo(std::string_view request, std::string_view path, const ServedPage& page)
{
    const std::string_view line = request.substr(0, request.find("\r\n"));
    const std::size_t firstBlank = line.find(' ');
    // In "GET /p/ HTTP/1.1" the blanks are at 3 and 7, which gives method "GET" and target "/p/".
    // With fewer than two blanks the answer is the 404.
    const std::size_t secondBlank =
        firstBlank == std::string_view::npos ? firstBlank : line.find(' ', firstBlank + 1);
    if (secondBlank != std::string_view::npos) {
        const std::string_view method = line.substr(0, firstBlank);
        const std::string_view target = line.substr(firstBlank + 1, secondBlank - firstBlank - 1);
        if (target == path && (method == "GET" || method == "HEAD"))
            return headers("200 OK", page.contentType, page.body.size()) +
                   (method == "GET" ? page.body : std::string());
    }
    constexpr std::string_view kNotFound = "Niet gevonden\n";
    return headers("404 Not Found", "text/plain; charset=utf-8", kNotFound.size()) +
           std::string(kNotFound);
}

PageServer::~PageServer()
{
    stop();
}

bool PageServer::start(ServedPage page)
{
    // An earlier run must end first: its threads read page_ and path_, and assigning to a
    // std::thread that is still joinable terminates the program.
    stop();
    const std::optional<std::string> secret = randomHex(16);
    if (!secret)
        return false;
    int port = 0;
    listener_ = listenOnLoopback(port);
    if (listener_ == kNoSocket)
        return false;
    page_ = std::move(page);
    path_ = "/" + *secret + "/";
    address_ = "http://127.0.0.1:" + std::to_string(port) + path_;
    // Cleared before the thread starts; still set from an earlier stop(), it would end serve() at
    // once.
    stopping_ = false;
    thread_ = std::thread([this] { serve(); });
    return true;
}

void PageServer::stop()
{
    // Joinable only between start and stop, so a second stop, or one without a start, does
    // nothing.
    if (!thread_.joinable())
        return;
    stopping_ = true;
    // The accept loop ends first. After that nothing raises connectionsOpen_, so the wait below
    // can trust a zero.
    thread_.join();
    while (connectionsOpen_ > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    closeSocket(listener_);
    listener_ = kNoSocket;
    address_.clear();
}

// A browser may open a connection and send nothing on it for a while, so
// each connection is answered on a thread of its own.
void PageServer::serve()
{
    while (!stopping_) {
        const SocketHandle connection = acceptConnection(listener_, kPollMilliseconds);
        if (connection == kNoSocket)
            continue;
        // Only this thread raises the count, so no other can push it over the limit between this
        // test and the increment.
        if (connectionsOpen_ >= kMostConnections) {
            closeSocket(connection);
            continue;
        }
        // Counted before the thread exists; otherwise stop() could see zero while an answer was
        // about to begin.
        ++connectionsOpen_;
        std::thread([this, connection] {
            answer(connection);
            --connectionsOpen_;  // the last use of this object on that thread
        }).detach();
    }
}

void PageServer::answer(SocketHandle connection)
{
    std::string request;
    const auto deadline = std::chrono::steady_clock::now() + kRequestTime;
    char buffer[4096];
    // Each read waits at most a short poll time, so stopping_ and the deadline are looked at again
    // even when the browser sends nothing.
    while (!stopping_ && request.find("\r\n\r\n") == std::string::npos &&
           request.size() < kLargestRequest && std::chrono::steady_clock::now() < deadline) {
        std::size_t got = 0;
        const Received received =
            receiveSome(connection, buffer, sizeof buffer, got, kPollMilliseconds);
        if (received == Received::Closed)
            break;
        // After Nothing, got is 0 and this adds no bytes.
        request.append(buffer, got);
    }
    if (!stopping_ && request.find("\r\n\r\n") != std::string::npos)
        (void)sendAll(connection,
                      responseTo(request, path_, page_));  // a gone browser: no one to tell
    closeSocket(connection);
}
