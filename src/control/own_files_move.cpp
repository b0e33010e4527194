#include "control/own_files_move.h"

#include <ostream>
#include <vector>

#include "platform/folders.h"

namespace fs = std::filesystem;

namespace {

void reportStaying(const fs::path& from, const fs::path& to, std::ostream& errors)
{
    errors << "wexel: " << from.string() << " kon niet naar " << to.string()
           << " worden verplaatst en blijft staan\n";
}

bool isRealFolder(const fs::path& path)
{
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(path, ec));
}

bool moveEntry(const fs::path& from, const fs::path& to, std::ostream& errors)
{
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(to, ec))) {
        fs::rename(from, to, ec);
        if (!ec)
            return true;
        reportStaying(from, to, errors);
        return false;
    }
    if (!isRealFolder(from) || !isRealFolder(to)) {
        reportStaying(from, to, errors);
        return false;
    }
    // Both places hold the folder: move what is inside, one by one. The
    // names are read first; the folder changes while they move.
    std::vector<fs::path> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(from, ec))
        names.push_back(entry.path().filename());
    if (ec) {
        reportStaying(from, to, errors);
        return false;
    }
    bool allMoved = true;
    for (const fs::path& name : names)
        allMoved = moveEntry(from / name, to / name, errors) && allMoved;
    if (allMoved)
        fs::remove(from, ec);  // empty now
    return allMoved;
}

}  // namespace

bool moveOwnFilesIntoPlace(const fs::path& appDataFolder, const fs::path& ownFolder,
                           std::ostream& errors)
{
    std::error_code ec;
    if (ownFolder == appDataFolder || fs::equivalent(ownFolder, appDataFolder, ec))
        return true;
    bool allMoved = true;
    for (const char* name : {"bewaard", "versies"}) {
        const fs::path from = appDataFolder / name;
        if (!fs::exists(fs::symlink_status(from, ec)))
            continue;
        if (!makePrivateFolder(ownFolder)) {
            reportStaying(from, ownFolder / name, errors);
            allMoved = false;
            continue;
        }
        allMoved = moveEntry(from, ownFolder / name, errors) && allMoved;
    }
    return allMoved;
}
