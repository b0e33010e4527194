// The list of editors at the top of the settings file: one line per editor,
// "-" before the current one and a blank before every other, ended by
// "[colors]". Held in `headerLines` while the editor chooser runs.
#pragma once

#include <string>
#include <vector>

class LineReader;
class LineWriter;

// How a chosen editor relates to the list.
enum class EditorMatch {
    Added,     // not in the list: appended as the last editor, marked
    Found,     // in the list: that line is now the only marked one
    KeptEmpty  // empty input: the marked editor stays, nothing to store
};

// Reads the editor lines into `lines`, followed by "[colors]". Reading stops
// at "[colors]", and also at "[profiles]" or the end of the file, so no
// profile line can be taken for an editor. Returns false when the file has
// no "[colors]" line before its profiles.
bool readEditorList(LineReader& in, std::vector<std::string>& lines);

// Up: the line before the marked one becomes the marked one and `command`
// its editor. False, and nothing changes, on the first line or without a mark.
bool markPreviousEditor(std::vector<std::string>& lines, std::string& command);
// Down: the same towards the last editor line.
bool markNextEditor(std::vector<std::string>& lines, std::string& command);

// Marks `command` in the list (exact, case-sensitive match), adding it as the
// last editor when it is new. An empty command takes the marked editor's.
EditorMatch matchEditor(std::vector<std::string>& lines, std::string& command);

// Copies the settings file with its editor lines and "[colors]" replaced by
// `lines`. A file that lacked "[colors]" gets it before "[profiles]" (or at
// its end), with `scheme` as the number under it; every other line is kept.
bool replaceEditorLines(LineReader& in, LineWriter& out, const std::vector<std::string>& lines,
                        int scheme);
