// Beside the FTP session, the other file that knows libcurl.
#include "transfer/tcp_connection.h"

#include <curl/curl.h>

#include <chrono>
#include <mutex>
#include <thread>

TcpConnection::TcpConnection()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    curl_ = curl_easy_init();
}

TcpConnection::~TcpConnection()
{
    if (curl_)
        curl_easy_cleanup(static_cast<CURL*>(curl_));
}

bool TcpConnection::open(const std::string& host, int port, long seconds)
{
    auto* curl = static_cast<CURL*>(curl_);
    if (!curl)
        return false;
    const bool ipv6 = host.find(':') != std::string::npos;
    // Only the connection is made: nothing is sent on it.
    const std::string url =
        "http://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port) + "/";
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");  // a web proxy is no way to a server's port
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, seconds);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    return curl_easy_perform(curl) == CURLE_OK;
}

std::intptr_t TcpConnection::socket() const
{
    curl_socket_t socket = CURL_SOCKET_BAD;
    if (!curl_ ||
        curl_easy_getinfo(static_cast<CURL*>(curl_), CURLINFO_ACTIVESOCKET, &socket) != CURLE_OK)
        return -1;
    return static_cast<std::intptr_t>(socket);
}

std::string TcpConnection::greeting(std::size_t size, long milliseconds)
{
    std::string text(size, '\0');
    std::size_t got = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (got < size && std::chrono::steady_clock::now() < end) {
        std::size_t n = 0;
        const CURLcode result =
            curl_easy_recv(static_cast<CURL*>(curl_), text.data() + got, size - got, &n);
        if (result == CURLE_AGAIN) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        if (result != CURLE_OK || n == 0)
            break;
        got += n;
    }
    text.resize(got);
    return text;
}
