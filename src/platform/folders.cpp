// What the folders are on every system; where they are is the platform's
// (folders_posix.cpp, folders_win32.cpp).
#include "platform/folders.h"

namespace fs = std::filesystem;

fs::path resolveAppDataFolder(std::string& error)
{
    const fs::path folder = appDataFolderLocation(error);
    if (folder.empty())
        return {};
    if (!makePrivateFolder(folder)) {
        error = "de map " + folder.string() + " kan niet worden aangemaakt";
        return {};
    }
    return folder;
}
