// Where Insert then F2 puts the copy of the settings file.
#pragma once

#include <filesystem>

// The start folder, where the person started the program from and looks
// for the copy. On Windows the Start-menu shortcut starts the program in
// its own program folder, where nobody would find or carry the copy (and
// the next start would take it back): there it goes to the person's
// Documents folder. Empty when there is no such folder.
std::filesystem::path settingsCopyFolder(const std::filesystem::path& startFolder);
