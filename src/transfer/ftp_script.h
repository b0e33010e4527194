// The FTP command script wexel.ans: one layout for fetch ("Get") and
// upload ("Put"), written here and read back here by the FTP client.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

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

// A script as the FTP client reads it.
struct FtpScript {
    std::vector<std::string> lines;
    std::string host;
    std::string user;
    std::string password;
    std::vector<std::string> folders;
    std::string verb;      // "Get" or "Put"
    std::string fileName;  // the remote name, quotes removed
};

// Reads `scriptFile`: "open host[:port]", "USER name password", "cd folder"
// lines, one "Get" or "Put" of a quoted file name, "quit". Lines end at
// CR LF, LF or CR. A missing file gives an empty script.
FtpScript readFtpScript(const std::filesystem::path& scriptFile);

// The text between the first and the last double quote, or all of it.
std::string unquoteFileName(std::string_view text);
