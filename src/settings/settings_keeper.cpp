#include "settings/settings_keeper.h"

#include <algorithm>
#include <vector>

#include "platform/files.h"
#include "platform/folders.h"

namespace fs = std::filesystem;

namespace {

bool isKeptSettingsName(const std::string& name)
{
    return name.size() > 10 && name.compare(0, 6, "wexel-") == 0 &&
           name.compare(name.size() - 4, 4, ".ini") == 0;
}

// The stamps sort by time, so the names do too.
void removeAllButNewest(const fs::path& folder)
{
    std::vector<fs::path> kept;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file(error) && isKeptSettingsName(entry.path().filename().string()))
            kept.push_back(entry.path());
    }
    std::sort(kept.begin(), kept.end());
    for (std::size_t i = 0; i + kKeptSettingsCount < kept.size(); ++i)
        removeFile(kept[i]);
}

}  // namespace

fs::path keepDatedSettingsCopy(const fs::path& settings, const fs::path& folder,
                               const std::string& stamp)
{
    if (!makePrivateFolder(folder))
        return {};
    // Two starts within one second must not overwrite the first copy.
    fs::path copy = folder / ("wexel-" + stamp + ".ini");
    for (int n = 2; fs::exists(copy); ++n)
        copy = folder / ("wexel-" + stamp + "_" + std::to_string(n) + ".ini");
    if (!copyFile(settings, copy) || !restrictToOwner(copy))
        return {};
    removeAllButNewest(folder);
    return copy;
}
