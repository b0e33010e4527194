// Whether the person chose a colour scheme while the desktop asked for high
// contrast. Kept in a file of the program's own beside the settings file, so
// the settings file keeps its layout.
#pragma once

#include <filesystem>

inline constexpr const char* kContrastChoiceFileName = "wexel.contrast";

// True when the person chose a scheme since the desktop began to ask.
bool schemeChosenUnderContrast(const std::filesystem::path& appDataFolder);

// Remembers that choice; false when it could not be written.
bool rememberSchemeChosenUnderContrast(const std::filesystem::path& appDataFolder);

// The desktop no longer asks: the next time it does, high contrast comes
// first again. False when the file stays.
bool forgetSchemeChosenUnderContrast(const std::filesystem::path& appDataFolder);
