#include "cycle/page_versions.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/local_time.h"
#include "transfer/server_field.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kLongestName = 100;

bool isPlain(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

std::string hex(std::uint64_t value, int digits)
{
    char text[32];
    std::snprintf(text, sizeof text, "%0*llX", digits, static_cast<unsigned long long>(value));
    return text;
}

// FNV-1a: the same value on every platform and in every build.
std::uint64_t nameHash(std::string_view name)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Oldest first: names start with the date and time (the extension, which
// came later, does not count: "-01" is newer than no count).
std::vector<fs::path> versionFiles(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file(error) && !entry.path().filename().string().starts_with("."))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.stem() < b.stem(); });
    return files;
}

// A name of its own: two versions in the same second get "-01", "-02", ...
// It ends in the page's extension, so that opening it by hand finds a program.
fs::path freeVersionName(const fs::path& folder, const std::string& extension)
{
    const std::string stamp = localTimeStamp();
    fs::path name = folder / (stamp + extension);
    std::error_code error;
    for (int count = 1; fs::exists(name, error); ++count)
        name = folder / (stamp + "-" + (count < 10 ? "0" : "") + std::to_string(count) + extension);
    return name;
}

}  // namespace

std::string openableExtension(std::string_view pageFile)
{
    const std::string extension = fs::path(std::string(pageFile)).extension().string();
    const bool plain = extension.size() > 1 && extension.size() <= 8 &&
                       std::all_of(extension.begin() + 1, extension.end(),
                                   [](unsigned char c) { return std::isalnum(c) != 0; });
    return plain ? extension : ".txt";
}

std::string safeFolderName(std::string_view name)
{
    std::string safe;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (isPlain(c) || (c == '.' && i > 0))
            safe += static_cast<char>(c);
        else
            safe += "%" + hex(c, 2);
    }
    if (safe.empty())
        return "%";
    if (safe.size() > kLongestName)
        safe = safe.substr(0, kLongestName - 17) + "-" + hex(nameHash(name), 16);
    return safe;
}

fs::path pageVersionsFolder(const VersionedPage& page)
{
    const std::string server = joinServer(splitServer(page.server));
    return ownFilesFolder(page.appDataFolder) / "versies" / safeFolderName(server) /
           safeFolderName(page.pageFile);
}

bool keepPageVersion(const VersionedPage& page, const fs::path& file, long long wentUp)
{
    const fs::path folder = pageVersionsFolder(page);
    for (const fs::path& level :
         {folder.parent_path().parent_path(), folder.parent_path(), folder}) {
        if (!makeOwnerOnlyFolder(level))
            return false;
    }
    const fs::path target = freeVersionName(folder, openableExtension(page.pageFile));
    // A link costs nothing for a large page; the page copy is never written
    // in place afterwards. Across file systems it is copied. The page copy
    // is a work file, not flushed when it was written: the version is.
    std::error_code error;
    fs::create_hard_link(file, target, error);
    if (error && !copyFile(file, target, FileAccess::OwnerOnly))
        return false;
    if (!error)
        flushToDisk(target);
    restrictToOwner(target);
    if (wentUp >= 0)
        setWrittenTime(target, wentUp);

    std::vector<fs::path> files = versionFiles(folder);
    while (files.size() > kKeptVersions) {
        removeFile(files.front());
        files.erase(files.begin());
    }
    return true;
}

std::vector<fs::path> pageVersions(const VersionedPage& page)
{
    std::vector<fs::path> files = versionFiles(pageVersionsFolder(page));
    std::reverse(files.begin(), files.end());
    return files;
}
