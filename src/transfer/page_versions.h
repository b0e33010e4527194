// Earlier versions of each page: before every upload the page as it was on
// the server is kept in the program's own folder (ownFilesFolder),
//   <own>/versies/<server>/<page>/<yyyymmdd-hhmmss>[-nn]
// with the server (host and folders) and the page's name made into safe
// folder names. The newest 20 of each page are kept.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct AppState;

inline constexpr std::size_t kKeptVersions = 20;

// `name` as one folder name: every byte other than a letter, a digit, "-",
// "_" or a "." that does not start the name becomes "%XX", so no "/", "\",
// ":" or ".." reaches the file system. Long names are cut and end in a hash
// of the whole name, so two names never share a folder.
std::string safeFolderName(std::string_view name);

// The folder of the current profile's page versions.
std::filesystem::path pageVersionsFolder(const AppState& st);

// Keeps `page` as the newest version of the current profile's page and
// removes versions beyond the newest 20. False when it could not be kept.
bool keepPageVersion(const AppState& st, const std::filesystem::path& page);

// The kept versions of the current profile's page, newest first.
std::vector<std::filesystem::path> pageVersions(const AppState& st);
