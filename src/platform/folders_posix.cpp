#include "platform/folders.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

fs::path homeFolder()
{
    std::string home = environmentValue("HOME");
    if (!home.empty())
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return {};
}

// What is wrong with a temporary folder that cannot be used, so the user
// knows what to change.
std::string whyUnusable(const fs::path& folder)
{
    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0)
        return "kan niet worden aangemaakt";
    if (S_ISLNK(info.st_mode))
        return "is een symbolische koppeling; geef een echte map op (temp)";
    if (!S_ISDIR(info.st_mode))
        return "is geen map; geef een map op (temp)";
    if (info.st_uid != geteuid())
        return "is van een andere gebruiker; geef een eigen map op (temp)";
    return "kan niet worden gebruikt";
}

}  // namespace

bool makePrivateFolder(const fs::path& folder)
{
    if (folder.empty())
        return false;
    std::error_code ec;
    if (folder.has_parent_path() && !fs::exists(folder.parent_path(), ec))
        fs::create_directories(folder.parent_path(), ec);
    if (mkdir(folder.c_str(), 0700) == 0)
        return true;
    if (errno != EEXIST)
        return false;
    struct stat info {};
    return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool makeOwnerOnlyFolder(const fs::path& folder)
{
    return makePrivateFolder(folder) && ::chmod(folder.c_str(), 0700) == 0;
}

bool isOwnPrivateFolder(const fs::path& folder)
{
    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid();
}

fs::path appDataFolderLocation(std::string& error)
{
    fs::path folder = environmentValue("appdata");
    if (folder.empty()) {
        fs::path config = environmentValue("XDG_CONFIG_HOME");
        if (config.empty() || config.is_relative()) {
            fs::path home = homeFolder();
            if (home.empty()) {
                error = "geen thuismap gevonden voor de instellingen";
                return {};
            }
            config = home / ".config";
        }
        folder = config / "wexel";
    }
    return fs::absolute(folder);
}

fs::path resolveTempFolder(std::string& error)
{
    fs::path folder = environmentValue("temp");
    bool ownFolder = folder.empty();
    if (ownFolder) {
        std::string base = environmentValue("TMPDIR");
        if (base.empty())
            base = "/tmp";
        folder = fs::path(base) / ("wexel-" + std::to_string(geteuid()));
    }
    folder = fs::absolute(folder);
    if (!makePrivateFolder(folder) || !isOwnPrivateFolder(folder)) {
        error = "de tijdelijke map " + folder.string() + " " + whyUnusable(folder);
        return {};
    }
    // The folder under the shared /tmp is ours alone; tighten it if an
    // earlier run or another tool left it open to others.
    if (ownFolder)
        chmod(folder.c_str(), 0700);
    return folder;
}

fs::path ownFilesFolder(const fs::path& appDataFolder)
{
    return appDataFolder;
}
