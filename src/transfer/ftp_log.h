// The FTP log wexel.004: the FTP client writes it, the fetch reads the
// server's replies back from it. Its lines are what the program looks for
// after a transfer: the reply after "USER" and after "Get".
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "transfer/ftp_client.h"

struct AppState;

// The log of a run: every script line echoed ("USER" without the password),
// with the outcome lines the fetch looks for after the "USER" and the
// "Get"/"Put" line. `detail` is the transfer library's own description.
std::vector<std::string> ftpLogLines(const std::vector<std::string>& scriptLines,
                                     FtpOutcome outcome, const std::string& detail);

// Writes `lines` to `logFile` (owner-only), each ended by LF.
void writeFtpLog(const std::filesystem::path& logFile, const std::vector<std::string>& lines);

// Sets loginReply to the line after a line holding "USER " and getReply to
// the line after a line holding "Get " in the FTP log wexel.004. A reply
// kept its value when the log has no such line.
void readFetchLog(AppState& st);

// What the log says of a missing page or folder (after "Get").
inline constexpr const char* kFileMissingText = "No such file or directory";

// The server refused the account: the reply after "USER" says so.
bool loginWasRefused(const AppState& st);
