// The program's FTP client: runs an FTP script file (wexel.ans) and writes
// the log whose lines the fetch reads. One connection, one login, one file
// per run, always in image mode so the page's bytes travel unchanged (the
// program keeps the line ends itself).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

enum class FtpOutcome {
    Done,          // the file was transferred
    LoginRefused,  // the server refused the user name or password
    FileMissing,   // the remote file or one of its folders is not there
    Failed,        // no connection, a dropped or stalled one, or a refused transfer
};

// Time limits and trust of one run. Tests shorten the limits and name their
// own certificate authority; the program uses the defaults.
struct FtpOptions {
    long connectSeconds = 20;  // to open the connection
    long replySeconds = 30;    // for each reply of the server, the greeting included
    long stallSeconds = 30;    // with no data moving during a transfer
    // A CA file instead of the system's. "" = the system's, or the file that
    // OpenSSL's SSL_CERT_FILE names when it is set.
    std::string certificateAuthorities;
};

// Runs `scriptFile`: "open host[:port]", "USER name password", "cd folder"
// lines, one "Get" or "Put" of a quoted file name, "quit". A Get stores the
// file in `localFolder` under its local name (localPageName); a Put sends
// that local file. An upload goes up under a temporary name and is renamed
// over the page, so a broken upload never leaves half a page; the size the
// server reports afterwards must match. When `logFile` is not empty the log
// is written there. The password never reaches the log.
FtpOutcome runFtpScript(const std::filesystem::path& scriptFile,
                        const std::filesystem::path& localFolder,
                        const std::filesystem::path& logFile, const FtpOptions& options = {});

// The log of a run: every script line echoed ("USER" without the password),
// with the outcome lines the fetch looks for after the "USER" and the
// "Get"/"Put" line. `detail` is the transfer library's own description.
std::vector<std::string> ftpLogLines(const std::vector<std::string>& scriptLines,
                                     FtpOutcome outcome, const std::string& detail);
