// Earlier versions of each page: before every upload the page as it was on
// the server is kept in the program's own folder (ownFilesFolder),
//   <own>/versies/<server>/<page>/<yyyymmdd-hhmmss>[-nn]<.ext>
// with the server (host and folders) and the page's name made into safe
// folder names. The newest 20 of each page are kept.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kKeptVersions = 20;

// `name` as one folder name: every byte other than a letter, a digit, "-",
// "_" or a "." that does not start the name becomes "%XX", so no "/", "\",
// ":" or ".." reaches the file system. Long names are cut and end in a hash
// of the whole name, so two names never share a folder.
std::string safeFolderName(std::string_view name);

// The extension a kept copy of the page gets, so that a person who opens it
// by hand gets a program: the page's own (".html") when it is a plain one,
// else ".txt".
std::string openableExtension(std::string_view pageFile);

// Where the versions of one page are kept: the application-data folder and
// the profile's server field and page name.
struct VersionedPage {
    std::filesystem::path appDataFolder;
    std::string server;
    std::string pageFile;
};

// The folder of the page's versions.
std::filesystem::path pageVersionsFolder(const VersionedPage& page);

// Keeps `file` as the newest version of the page and removes versions
// beyond the newest 20. False when it could not be kept. `wentUp`, the
// server's time of the page (seconds since 1970) where it said one, becomes
// the version's own time: when that page went up.
[[nodiscard]] bool keepPageVersion(const VersionedPage& page, const std::filesystem::path& file,
                                   long long wentUp = -1);

// The kept versions of the page, newest first.
std::vector<std::filesystem::path> pageVersions(const VersionedPage& page);
