// Settings that are about to be replaced by a file brought along are kept
// first, so a profile added since that file was made is not lost.
#pragma once

#include <filesystem>
#include <string>

// The folder of the kept settings, inside the program's own folder.
inline constexpr const char* kKeptSettingsFolderName = "vorige-instellingen";

// How many kept settings files stay; older ones go.
inline constexpr int kKeptSettingsCount = 10;

// Copies `settings` into `folder` (made when missing) as
// "wexel-<stamp>.ini", owner-only, and removes all but the newest
// kKeptSettingsCount there. The path of the copy, empty when it failed.
std::filesystem::path keepDatedSettingsCopy(const std::filesystem::path& settings,
                                            const std::filesystem::path& folder,
                                            const std::string& stamp);
