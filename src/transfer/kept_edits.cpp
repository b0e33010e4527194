#include "transfer/kept_edits.h"

#include <ctime>
#include <string>

#include "control/app_state.h"
#include "platform/files.h"
#include "platform/local_time.h"
#include "screen/message_area.h"
#include "transfer/work_files.h"

namespace fs = std::filesystem;

namespace {

std::string timeStamp()
{
    const std::time_t now = std::time(nullptr);
    const std::tm local = localTimeOf(now);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

fs::path keptEditsFolder(const AppState& st)
{
    return st.appDataFolder / "bewaard";
}

void keepFailedUpload(AppState& st)
{
    const fs::path folder = keptEditsFolder(st);
    std::error_code error;
    fs::create_directories(folder, error);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);

    const std::string stem = localPageName(st.pageFile) + "-" + timeStamp();
    std::string name = stem;
    for (int count = 2; fs::exists(fileInFolder(folder, name)) || fs::exists(fileInFolder(folder, name + ".txt"));
         ++count)
        name = stem + "-" + std::to_string(count);

    copyFile(localPageCopy(st), fileInFolder(folder, name));
    const fs::path editFile = workFile(st, "wexel.001");
    if (fs::exists(editFile))
        copyFile(editFile, fileInFolder(folder, name + ".txt"));
}

void reportUploadFailure(AppState& st)
{
    if (st.uploadFailed)
        showMessage(st, kMessageUploadFailed);
}
