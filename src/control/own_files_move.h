// Before the program had a folder of its own inside the shared
// application-data folder (Windows: %APPDATA%\Wexel), its folders "bewaard"
// and "versies" lay loose in %APPDATA%. Start-up moves them in.
#pragma once

#include <filesystem>
#include <iosfwd>

// Moves "bewaard" and "versies" from `appDataFolder` into `ownFolder` (made
// when needed); nothing to do when both are the same folder. A folder that
// is already there too is merged entry by entry, and a file of the same
// name already there is never overwritten. Whatever cannot be moved stays
// where it is, a line on `errors` says so, and the result is false.
bool moveOwnFilesIntoPlace(const std::filesystem::path& appDataFolder,
                           const std::filesystem::path& ownFolder, std::ostream& errors);
