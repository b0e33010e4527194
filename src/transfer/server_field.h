// The server field of a profile: a host, with up to three remote folders
// after it ("host/folder1/folder2/folder3").
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The host part of a server field and up to three folder parts; the third
// keeps any further "/" (it goes to the server as one path).
struct ServerParts {
    std::string host;
    std::string folder1, folder2, folder3;

    // The non-empty folder parts, in order.
    std::vector<std::string> folders() const;
};

ServerParts splitServer(std::string_view server);
// Host and the non-empty folder parts joined with "/".
std::string joinServer(const ServerParts& parts);
