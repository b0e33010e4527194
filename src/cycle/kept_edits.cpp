#include "cycle/kept_edits.h"

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/local_time.h"

namespace fs = std::filesystem;

fs::path keptEditsFolder(const fs::path& appDataFolder)
{
    return ownFilesFolder(appDataFolder) / "bewaard";
}

void keepFailedUpload(const fs::path& appDataFolder, const std::string& pageName,
                      const fs::path& page, const fs::path& editFile)
{
    const fs::path folder = keptEditsFolder(appDataFolder);
    // Made private at once: a folder open to others for a moment could be
    // entered then.
    std::error_code error;
    makePrivateFolder(folder);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);

    const std::string stem = pageName + "-" + localTimeStamp();
    std::string name = stem;
    for (int count = 2;
         fs::exists(fileInFolder(folder, name)) || fs::exists(fileInFolder(folder, name + ".txt"));
         ++count)
        name = stem + "-" + std::to_string(count);

    copyFile(page, fileInFolder(folder, name));
    if (fs::exists(editFile))
        copyFile(editFile, fileInFolder(folder, name + ".txt"));
}
