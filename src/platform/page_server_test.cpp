/*
 * Tests the page server at two levels: responseTo directly with request texts, and a running
 * PageServer through plain sockets. parts takes the port and path out of the server's address, and
 * ask sends one request and collects the reply. The running tests cover an idle connection,
 * stopping, and two servers side by side.
 */
#include "platform/page_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <regex>

namespace {

// \xE9 is a single byte, so the body counts 3 + 4 + 4 = 11 bytes, the Content-Length expected
// below.
const ServedPage kPage{"<p>caf\xE9</p>", "text/html; charset=windows-1252"};

struct Address {
    int port = 0;
    std::string path;
};

Address parts(const std::string& address)
{
    std::smatch match;
    // The pattern is a check in itself: a decimal port, then 32 lowercase hex digits between
    // slashes, which is 128 bits.
    EXPECT_TRUE(std::regex_match(address, match,
                                 std::regex(R"(http://127\.0\.0\.1:(\d+)(/[0-9a-f]{32}/))")))
        << address;
    return {std::stoi(match[1]), match[2]};
}

// The whole answer to `request` sent to 127.0.0.1:`port`; empty when no
// connection could be made.
std::string ask(int port, const std::string& request)
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    std::string answer;
    if (connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        EXPECT_EQ(send(s, request.data(), request.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(request.size()));
        char buffer[4096];
        // The server closes the connection after one answer, so reading until recv gives 0 yields
        // all of it.
        for (ssize_t got; (got = recv(s, buffer, sizeof buffer, 0)) > 0;)
            answer.append(buffer, static_cast<std::size_t>(got));
    }
    close(s);
    return answer;
}

}  // namespace

TEST(PageServerTest, AnswersItsOnePathOnly)
{
    struct Case {
        const char* name;
        std::string request;
        std::string status;
        bool body;
    };
    // The path is compared as a whole, so a longer path or a query gets the 404. "GET /p/" without
    // a version has only one blank and is refused as well.
    const Case cases[] = {
        {"GET of the page", "GET /p/ HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 200 OK", true},
        {"HEAD of the page", "HEAD /p/ HTTP/1.1\r\n\r\n", "HTTP/1.1 200 OK", false},
        {"another path", "GET /q/ HTTP/1.1\r\n\r\n", "HTTP/1.1 404 Not Found", false},
        {"the path with more after it", "GET /p/x HTTP/1.1\r\n\r\n", "HTTP/1.1 404 Not Found",
         false},
        {"a query", "GET /p/?a HTTP/1.1\r\n\r\n", "HTTP/1.1 404 Not Found", false},
        {"the root", "GET / HTTP/1.1\r\n\r\n", "HTTP/1.1 404 Not Found", false},
        {"POST", "POST /p/ HTTP/1.1\r\n\r\n", "HTTP/1.1 404 Not Found", false},
        {"no version", "GET /p/\r\n\r\n", "HTTP/1.1 404 Not Found", false},
        {"nothing", "\r\n\r\n", "HTTP/1.1 404 Not Found", false},
    };
    for (const Case& c : cases) {
        const std::string response = responseTo(c.request, "/p/", kPage);
        EXPECT_TRUE(response.starts_with(c.status + "\r\n")) << c.name;
        // Compared with the expected flag in both directions: a HEAD reply or a 404 that did end
        // with the page would fail too.
        EXPECT_EQ(response.ends_with("\r\n\r\n" + kPage.body), c.body) << c.name;
    }
    const std::string page = responseTo("GET /p/ HTTP/1.1\r\n\r\n", "/p/", kPage);
    EXPECT_NE(page.find("\r\nContent-Type: text/html; charset=windows-1252\r\n"),
              std::string::npos);
    EXPECT_NE(page.find("\r\nContent-Length: 11\r\n"), std::string::npos);
    EXPECT_NE(page.find("\r\nReferrer-Policy: no-referrer\r\n"), std::string::npos);
    // HEAD leaves out the body but still announces the length that GET would send.
    EXPECT_NE(responseTo("HEAD /p/ HTTP/1.1\r\n\r\n", "/p/", kPage).find("Content-Length: 11"),
              std::string::npos);
}

TEST(PageServerTest, ServesOnLoopbackUntilStopped)
{
    PageServer server;
    ASSERT_TRUE(server.start(kPage));
    const Address address = parts(server.address());

    // A connection that sends nothing does not hold up the browser's own.
    const int idle = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(static_cast<uint16_t>(address.port));
    // Connected but silent, so the server's thread for it keeps polling until the server stops.
    ASSERT_EQ(connect(idle, reinterpret_cast<const sockaddr*>(&to), sizeof to), 0);

    EXPECT_TRUE(ask(address.port, "GET " + address.path + " HTTP/1.1\r\n\r\n")
                    .ends_with("\r\n\r\n" + kPage.body));
    // substr(2) drops the slash and the first hex digit. With 31 of the 32 digits right, the
    // answer must still be 404.
    EXPECT_TRUE(ask(address.port, "GET /" + address.path.substr(2) + " HTTP/1.1\r\n\r\n")
                    .starts_with("HTTP/1.1 404"));
    // Called while idle is still open: its thread notices the stop between two polls, so this
    // returns without waiting for the client to close.
    server.stop();
    close(idle);
    // The listener is closed, so connect fails and ask gives back an empty text.
    EXPECT_EQ(ask(address.port, "GET " + address.path + " HTTP/1.1\r\n\r\n"), "");
    EXPECT_EQ(server.address(), "");
}

TEST(PageServerTest, EveryStartHasItsOwnPortAndPath)
{
    // Both run at the same time, so they cannot share a port on the same address.
    PageServer first, second;
    ASSERT_TRUE(first.start(kPage));
    ASSERT_TRUE(second.start(kPage));
    const Address a = parts(first.address());
    const Address b = parts(second.address());
    EXPECT_NE(a.port, b.port);
    EXPECT_NE(a.path, b.path);
}
