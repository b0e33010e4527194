// The settings file "wexel.ini": its places, the default file, the settings
// rewrite and reading the editor and the colour-scheme number.
//
// While the program runs, the working copy lies in the temporary folder;
// every change goes through rewriteSettings, which writes the new content
// into "wexel.tmp" (owner-only), flushes it to the disk and renames it over
// "wexel.ini": a failed write leaves the existing file as it was. After the
// change the working copy is copied, again atomically, to the
// application-data folder, except where the caller asks not to.
#pragma once

#include "core/file_names.h"
#include "core/line_io.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

struct AppState;

inline constexpr std::string_view kColorsHeader = "[colors]";
inline constexpr std::string_view kProfilesHeader = "[profiles]";
inline constexpr std::string_view kDefaultEditor = "Notepad.exe";

// A profile record under "[profiles]": the flag line ("1" current, "0" not),
// server, user name, password, page file, field letter, fields present.
inline constexpr int kRecordLines = 7;

// The four lines of a fresh settings file, each ending in CR LF.
inline constexpr std::string_view kDefaultSettings =
    "-Notepad.exe\r\n[colors]\r\n 1\r\n[profiles]\r\n";

// The working copy (temporary folder), the rewrite's new file beside it, and
// the copy in the application-data folder.
std::filesystem::path settingsFile(const AppState& st);
std::filesystem::path settingsRewriteFile(const AppState& st);
std::filesystem::path appDataSettingsFile(const AppState& st);

// The settings rewrite. `edit` reads the old lines from `in` and writes the
// new file to `out` (writeLine adds CR LF); it returns false to abandon the
// change. Returns true when the new file took the place of the working
// copy. On any failure (no working copy, "wexel.tmp" cannot be created, a
// write or the rename fails, `edit` gives up) the working copy is left
// byte for byte as it was. A "wexel.tmp" left behind by an earlier run is
// replaced.
using SettingsEdit = std::function<bool(LineReader& in, LineWriter& out)>;
enum class AppDataCopy { Yes, No };
bool rewriteSettings(const AppState& st, const SettingsEdit& edit,
                     AppDataCopy copy = AppDataCopy::Yes);

// Copies the working copy over the one in the application-data folder.
bool copySettingsToAppData(const AppState& st);

// Helpers for edits. All stop at the end of the file.
// Copies lines up to and including the first that equals `header`; true
// when that line was found.
bool copyLinesThrough(LineReader& in, LineWriter& out, std::string_view header);
// Copies up to `count` lines; returns how many there were.
int copyLines(LineReader& in, LineWriter& out, int count);
void copyRemainingLines(LineReader& in, LineWriter& out);
// Reads (without copying) up to and including the first line that equals
// `header`; true when it was found.
bool skipLinesThrough(LineReader& in, std::string_view header);

// Sets st.editorCommand and st.colorScheme from the working copy. Editor:
// the first line before "[colors]" that starts with "-", without the "-";
// "Notepad.exe" when there is none (or it is empty). Scheme: the line after
// "[colors]", rounded to a whole number, halves to the even neighbour; 1
// when there is no such line or its value is below 1.
void readEditorAndScheme(AppState& st);

// The decimal value of a colour-scheme line, leading blanks ignored,
// rounded half to even ("2.5" gives 2, "3.5" gives 4); 0 when the line holds
// no number. Very large values are held at 999999999.
int schemeNumberFromLine(std::string_view line);
