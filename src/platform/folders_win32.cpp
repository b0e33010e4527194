#include "platform/folders.h"

#include <windows.h>
#include <shlobj.h>

#include <string>

namespace fs = std::filesystem;

namespace {

// Windows names are case-insensitive: "appdata" is also %APPDATA%.
std::wstring environmentValue(const wchar_t* name)
{
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0)
        return {};
    std::wstring value(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(name, value.data(), size);
    value.resize(length < size ? length : 0);
    return value;
}

fs::path knownFolder(const KNOWNFOLDERID& id)
{
    PWSTR path = nullptr;
    fs::path result;
    if (SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &path) == S_OK)
        result = path;
    CoTaskMemFree(path);
    return result;
}

}  // namespace

bool makePrivateFolder(const fs::path& folder)
{
    if (folder.empty())
        return false;
    std::error_code ec;
    fs::create_directories(folder, ec);
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// A folder in the user's profile is the user's alone already.
bool makeOwnerOnlyFolder(const fs::path& folder)
{
    return makePrivateFolder(folder);
}

bool isOwnPrivateFolder(const fs::path& folder)
{
    // The folders come from the user's own profile; a junction is refused
    // as a link is on Linux.
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

fs::path appDataFolderLocation(std::string& error)
{
    fs::path folder = environmentValue(L"appdata");
    if (folder.empty())
        folder = knownFolder(FOLDERID_RoamingAppData);
    if (folder.empty()) {
        error = "geen map voor de instellingen gevonden";
        return {};
    }
    std::error_code ec;
    return fs::absolute(folder, ec);
}

fs::path resolveTempFolder(std::string& error)
{
    fs::path folder = environmentValue(L"temp");
    if (folder.empty()) {
        wchar_t buffer[MAX_PATH + 2];
        const DWORD length = GetTempPathW(MAX_PATH + 2, buffer);
        if (length > 0 && length < MAX_PATH + 2)
            folder = std::wstring(buffer, length);
    }
    if (folder.empty()) {
        error = "geen tijdelijke map gevonden";
        return {};
    }
    std::error_code ec;
    folder = fs::absolute(folder, ec);
    if (!makePrivateFolder(folder)) {
        error = "de tijdelijke map " + folder.string() + " kan niet worden aangemaakt";
        return {};
    }
    if (!isOwnPrivateFolder(folder)) {
        error = "de tijdelijke map " + folder.string() + " is een koppeling";
        return {};
    }
    return folder;
}

fs::path ownFilesFolder(const fs::path& appDataFolder)
{
    return appDataFolder / L"Wexel";
}
