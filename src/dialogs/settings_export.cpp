#include "dialogs/settings_export.h"

#include <filesystem>

#include "core/app_state.h"
#include "core/messages.h"
#include "core/screen_ops.h"
#include "settings/settings_file.h"
#include "settings/settings_keeper.h"

void reportSettingsExport(AppState& st)
{
    // Checked on the file itself: a copy that failed half-way must not be
    // reported as written.
    const std::filesystem::path target = std::filesystem::path(st.startFolder) / kSettingsFileName;
    const bool written = !st.startFolder.empty() && sameFileContent(settingsFile(st), target);
    showMessage(st, written ? kMessageSettingsExported : kMessageSettingsNotExported);
}
