// What Insert then F2 wrote: a settings copy the program made itself and
// that nobody changed since is never taken back at start, or it would undo
// every profile saved after it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The file in the program's own folder that holds the SHA-256 of each copy
// written, newest last.
inline constexpr std::string_view kWrittenSettingsName = "geschreven-instellingen.txt";

// How many copies are remembered.
inline constexpr int kWrittenSettingsKept = 20;

// A whole file's bytes; nothing when it cannot be read.
std::optional<std::string> readFileBytes(const std::filesystem::path& path);

// Remembers `bytes` as written. False when the memory could not be written.
bool rememberWrittenSettings(const std::filesystem::path& ownFolder, std::string_view bytes);

// True when `bytes` are those of a copy remembered as written.
bool wasWrittenByThisProgram(const std::filesystem::path& ownFolder, std::string_view bytes);
