// Insert then F2: a copy of the settings file for the person to carry to
// another computer, and what the message area says about it.
#pragma once

#include <filesystem>

struct AppState;

// Where the copy goes: the start folder, or on Windows the Documents folder
// when the program was started in its own program folder. Empty when none.
std::filesystem::path settingsCopyTarget(const AppState& st);

// Copies the working settings file there and remembers what was written,
// so the next start does not take its own copy back.
void writeSettingsCopy(AppState& st);

// Says whether the copy is there, and where.
void reportSettingsExport(AppState& st);
