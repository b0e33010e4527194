#include "transfer/kept_edits.h"

#include <string>

#include "core/app_state.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/local_time.h"
#include "core/screen_ops.h"
#include "transfer/work_files.h"

namespace fs = std::filesystem;

fs::path keptEditsFolder(const AppState& st)
{
    return ownFilesFolder(st.appDataFolder) / "bewaard";
}

void keepFailedUpload(AppState& st)
{
    const fs::path folder = keptEditsFolder(st);
    // Made private at once: a folder open to others for a moment could be
    // entered then.
    std::error_code error;
    makePrivateFolder(folder);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);

    const std::string stem = localPageName(st.pageFile) + "-" + localTimeStamp();
    std::string name = stem;
    for (int count = 2;
         fs::exists(fileInFolder(folder, name)) || fs::exists(fileInFolder(folder, name + ".txt"));
         ++count)
        name = stem + "-" + std::to_string(count);

    copyFile(localPageCopy(st), fileInFolder(folder, name));
    const fs::path editFile = workFile(st, kEditFileName);
    if (fs::exists(editFile))
        copyFile(editFile, fileInFolder(folder, name + ".txt"));
}

void reportUploadFailure(AppState& st)
{
    if (st.uploadFailed)
        showMessage(st, kMessageUploadFailed);
}
