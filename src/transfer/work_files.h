// Paths of the work files and of the local copy of the page. Everything
// lies in the temporary folder; the page's remote name may hold folders,
// its local copy never leaves that folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

struct AppState;

// The work files in the temporary folder.
inline constexpr std::string_view kEditFileName = "wexel.001";  // the field's text, in the editor
inline constexpr std::string_view kRebuiltPageName =
    "wexel.002";  // the page rebuilt around the edit
inline constexpr std::string_view kUneditedFileName =
    "wexel.003";  // the field as extracted; a page fetched again
inline constexpr std::string_view kFtpLogName = "wexel.004";  // the FTP client's log
inline constexpr std::string_view kFtpScriptName =
    "wexel.ans";  // the FTP script (holds the password)
inline constexpr std::string_view kFetchedPageName = "wexel.bak";  // the page as fetched

// The work file `name` ("wexel.001", "wexel.ans", ...) in the temporary folder.
std::filesystem::path workFile(const AppState& st, std::string_view name);

// The local file name for a remote page name: its last path component, or a
// fixed name when that component could not be a plain file name of its own
// ("", ".", "..") or would take the place of one of the program's work files.
std::string localPageName(std::string_view pageFile);

// The local copy of the current profile's page in the temporary folder.
std::filesystem::path localPageCopy(const AppState& st);
