// The FTP command script wexel.ans: one layout for fetch ("Get") and
// upload ("Put").
#pragma once

#include <string>
#include <string_view>

struct AppState;

// The host part of a server field and up to three folder parts; the third
// keeps any further "/" (it goes to the server as one path).
struct ServerParts {
    std::string host;
    std::string folder1, folder2, folder3;
};

ServerParts splitServer(std::string_view server);
// Host and the non-empty folder parts joined with "/".
std::string joinServer(const ServerParts& parts);

// Splits `server` into host and folder parts, writes wexel.ans (readable by
// its owner only: it holds the password) and joins `server` again, so empty
// folder parts drop out of it.
void writeFtpScript(AppState& st, std::string_view verb);
