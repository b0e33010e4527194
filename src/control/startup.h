// Start-up and shutdown: settles where the settings file lives, guards
// against a second running copy, chooses the mode and ends the run.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/instance_lock.h"

struct AppState;

// Before a field letter or an account: show the page before sending it.
inline constexpr const char* kPreviewOption = "--voorbeeld";

// The single-copy locks, held for the whole run: one in the temporary
// folder (the work files) and one in the application-data folder (the
// settings file, which two copies with different temporary folders share).
struct RunLocks {
    InstanceLock tempFolder;
    InstanceLock appDataFolder;
};

// The whole program: start-up, the mode, the shutdown. Returns the exit code.
int runWexel(int argc, char** argv);

// Start-up up to the hand-over: "--help" and "--version" (answered before
// anything else, so they touch no settings and need no lock), folders, the
// single-copy locks (kept in `locks` for the whole run), the settings file,
// the program's own folders moved into place, the current folder, start
// values, the usage text, the editor and the colour scheme. Returns an exit
// code when the run ends here (another copy runs: its window is brought to
// the front and `errors` says so, 0 for the window and kExitAnotherCopyRuns
// for a cycle on the command line; usage text, help, version: 0; unusable
// folders: 1 with a message on `errors`), else nothing.
std::optional<int> startUp(AppState& st, const std::vector<std::string>& arguments, RunLocks& locks,
                           std::ostream& console, std::ostream& errors);

// Sets arguments and argumentText (the arguments joined by single blanks).
void setArguments(AppState& st, std::vector<std::string> arguments);

// Exactly "-h", "/h" or "/?" (the Windows way to ask for it).
bool isUsageRequest(const AppState& st);
void writeUsageText(std::ostream& console);

// The usage text, then the options, the exit codes of a cycle and where the
// program keeps its files (found without making any folder).
void writeHelpText(std::ostream& console);

// Where the settings, the kept edits, the page versions and the window's
// zoom live, for a settings folder `appDataFolder`.
void writeFileLocations(std::ostream& console, const std::filesystem::path& appDataFolder);
void writeVersion(std::ostream& console);

// After a command-line run: the last message once more as a plain line,
// since the shutdown clears the console. On `console` after success, on
// `errors` after a failure; nothing when the message area was blank.
void writeLastMessage(const std::string& message, int exitCode, std::ostream& console,
                      std::ostream& errors);

// The settings file's places at start: when the application-data folder
// has none, the working copy an earlier run left in the temporary folder is
// taken back, else a default file is created; then the application-data
// file is copied over the working copy. (A settings file in the start
// folder is settled before, by settings_takeover.)
// False when either copy could not be made: the run cannot go on.
bool settleSettingsFile(AppState& st);

// The start values of a run (fields present, what the status line follows, ...).
void setStartValues(AppState& st);

// Deletes the local page copy and the work files, moves the working copy
// back to the application-data folder (it stays where it is when that
// fails) and clears the screen. Safe to run twice.
void shutDown(AppState& st);
