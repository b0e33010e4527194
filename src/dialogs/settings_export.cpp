#include "dialogs/settings_export.h"

#include <optional>
#include <string>

#include "core/app_state.h"
#include "core/messages.h"
#include "core/screen_ops.h"
#include "dialogs/settings_copy_memory.h"
#include "platform/file_compare.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/settings_copy_place.h"
#include "settings/settings_file.h"
#include "settings/settings_keeper.h"

namespace fs = std::filesystem;

fs::path settingsCopyTarget(const AppState& st)
{
    if (st.startFolder.empty())
        return {};
    const fs::path folder = settingsCopyFolder(st.startFolder);
    return folder.empty() ? fs::path() : folder / kSettingsFileName;
}

void writeSettingsCopy(AppState& st)
{
    const fs::path workingCopy = settingsFile(st);
    const fs::path target = settingsCopyTarget(st);
    if (target.empty() || isSameFile(workingCopy, target))
        return;
    const std::optional<std::string> bytes = readFileBytes(workingCopy);
    if (!bytes)
        return;
    // Remembered first: a copy on the disk that the memory missed would be
    // taken back, with the profiles saved after it lost.
    if (!st.appDataFolder.empty() &&
        !rememberWrittenSettings(ownFilesFolder(st.appDataFolder), *bytes))
        return;
    // Whether it was written is read from the file itself (reportSettingsExport).
    (void)writeFileAtomically(target, *bytes);
}

void reportSettingsExport(AppState& st)
{
    // Checked on the file itself: a copy that failed half-way must not be
    // reported as written.
    const fs::path target = settingsCopyTarget(st);
    const bool written = !target.empty() && sameFileBytes(settingsFile(st), target);
    const bool inStartFolder = target.parent_path() == fs::path(st.startFolder);
    showMessage(st, !written        ? kMessageSettingsNotExported
                    : inStartFolder ? kMessageSettingsExported
                                    : kMessageSettingsExportedToDocuments);
}
