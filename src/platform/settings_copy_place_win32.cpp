/*
 * Compares the start folder with the running program's own folder and chooses Documents only when
 * they are the same.
 */
#include "platform/settings_copy_place.h"

#include <windows.h>
#include <shlobj.h>

#include <string>

namespace fs = std::filesystem;

namespace {

fs::path programFolder()
{
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0)
            return {};
        // A length equal to the buffer size means the name was cut off, so the buffer doubles,
        // from 260 to 520 at first, and the call is repeated.
        if (length < name.size()) {
            name.resize(length);
            return fs::path(name).parent_path();
        }
        name.resize(name.size() * 2);
    }
}

fs::path documentsFolder()
{
    PWSTR path = nullptr;
    fs::path result;
    if (SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_CREATE, nullptr, &path) == S_OK)
        result = path;
    // Needed after a failed call too; a null pointer is ignored.
    CoTaskMemFree(path);
    return result;
}

}  // namespace

fs::path settingsCopyFolder(const fs::path& startFolder)
{
    std::error_code ec;
    const fs::path program = programFolder();
    // Compares the folders on disk, not their spelling; on an error the result is false and the
    // start folder stays.
    if (startFolder.empty() || program.empty() || !fs::equivalent(startFolder, program, ec))
        return startFolder;
    return documentsFolder();
}
