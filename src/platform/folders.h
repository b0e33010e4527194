// The two folders the program works in: where the settings file lives
// between runs, and the private folder for the working copy and work files.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// `appdata` when set, else $XDG_CONFIG_HOME/wexel, else ~/.config/wexel.
// Created (mode 0700) when missing. Empty with `error` set when that fails.
std::filesystem::path resolveAppDataFolder(std::string& error);

// Where resolveAppDataFolder finds the folder, without making it (for the
// help). Empty with `error` set when there is no place for it.
std::filesystem::path appDataFolderLocation(std::string& error);

// The folder for the program's own files beside the settings file (kept
// edits, versions, remembered servers...): on Windows `Wexel` inside the
// shared application-data folder, elsewhere the settings folder itself,
// which is already the program's own.
std::filesystem::path ownFilesFolder(const std::filesystem::path& appDataFolder);

// `temp` when set, else ${TMPDIR:-/tmp}/wexel-<uid>. Created (mode 0700)
// when missing. Refused (empty result, `error` set) when it is a symbolic
// link, not a folder, or owned by another user: other users must never be
// able to plant or read our work files.
std::filesystem::path resolveTempFolder(std::string& error);

// Makes `folder` (and missing parents) exist; the last part gets mode 0700.
bool makePrivateFolder(const std::filesystem::path& folder);

// The same for a folder of the program's own (kept edits, versions): one
// that exists already is made the owner's alone too. Made private at once:
// a folder open to others for a moment could be entered then.
bool makeOwnerOnlyFolder(const std::filesystem::path& folder);

// True when `folder` is a real folder (not a link) owned by this user.
bool isOwnPrivateFolder(const std::filesystem::path& folder);
