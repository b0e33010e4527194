/*
 * Works on a vector of lines in which "[colors]" ends the editors. readEditorList fills it from a
 * settings file, the mark functions and matchEditor change it in memory, and replaceEditorLines
 * writes it in front of the rest of the file. The first character of an editor line is its mark
 * and the remainder its command, so moving a mark leaves the command alone.
 */
#include "settings/editor_list.h"

#include "core/line_io.h"
#include "settings/settings_file.h"

namespace {

bool isMarked(const std::string& line)
{
    return !line.empty() && line[0] == '-';
}

// The editor command of a line: everything after its mark.
std::string commandOf(const std::string& line)
{
    return line.empty() ? std::string() : line.substr(1);
}

void setMark(std::string& line, char mark)
{
    // An empty line has no character to overwrite, so it grows to the mark alone, with an empty
    // command.
    if (line.empty())
        line.assign(1, mark);
    else
        line[0] = mark;
}

// Index of "[colors]", which always ends the list.
size_t editorCount(const std::vector<std::string>& lines)
{
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == kColorsHeader)
            return i;
    return lines.size();
}

size_t markedIndex(const std::vector<std::string>& lines)
{
    const size_t count = editorCount(lines);
    for (size_t i = 0; i < count; ++i)
        if (isMarked(lines[i]))
            return i;
    // Without a mark this is the editor count, which is no editor's index; callers must test for
    // it first.
    return count;
}

}  // namespace

bool readEditorList(LineReader& in, std::vector<std::string>& lines)
{
    lines.clear();
    std::string line;
    std::string end;
    while (!in.atEnd()) {
        in.readLineInto(line, end);
        if (line == kColorsHeader) {
            lines.push_back(line);
            return true;
        }
        if (line == kProfilesHeader)
            break;
        lines.push_back(line);
    }
    lines.emplace_back(kColorsHeader);
    return false;
}

bool markPreviousEditor(std::vector<std::string>& lines, std::string& command)
{
    const size_t marked = markedIndex(lines);
    if (marked == editorCount(lines) || marked == 0)
        return false;
    setMark(lines[marked - 1], '-');
    setMark(lines[marked], ' ');
    command = commandOf(lines[marked - 1]);
    return true;
}

bool markNextEditor(std::vector<std::string>& lines, std::string& command)
{
    const size_t count = editorCount(lines);
    const size_t marked = markedIndex(lines);
    // In " a", "-b", "[colors]" the count is 2 and the mark at 1: 1 + 1 is the count, so no editor
    // follows.
    if (marked == count || marked + 1 == count)
        return false;
    setMark(lines[marked + 1], '-');
    setMark(lines[marked], ' ');
    command = commandOf(lines[marked + 1]);
    return true;
}

EditorMatch matchEditor(std::vector<std::string>& lines, std::string& command)
{
    const size_t count = editorCount(lines);
    if (command.empty()) {
        const size_t marked = markedIndex(lines);
        if (marked < count)
            command = commandOf(lines[marked]);
        return EditorMatch::KeptEmpty;
    }
    bool found = false;
    for (size_t i = 0; i < count; ++i) {
        std::string& line = lines[i];
        // Blanking every mark in the same pass leaves one at most. The comparison below skips the
        // first character, so it is not affected, and of two equal commands the first gets the
        // mark.
        if (!line.empty())
            line[0] = ' ';
        if (!found && commandOf(line) == command) {
            setMark(line, '-');
            found = true;
        }
    }
    if (found)
        return EditorMatch::Found;
    // Index `count` is that of "[colors]", so the new line lands just before it.
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(count), "-" + command);
    return EditorMatch::Added;
}

bool replaceEditorLines(LineReader& in, LineWriter& out, const std::vector<std::string>& lines,
                        int scheme)
{
    std::string line;
    std::string end;
    bool hadColorsHeader = false;
    bool profilesHeaderRead = false;
    while (!in.atEnd()) {
        in.readLineInto(line, end);
        if (line == kColorsHeader) {
            hadColorsHeader = true;
            break;
        }
        if (line == kProfilesHeader) {
            profilesHeaderRead = true;
            break;
        }
    }
    // The old editor lines were read and dropped above; `lines` brings its own "[colors]" as its
    // last line.
    for (const std::string& kept : lines)
        out.writeLine(kept);
    // When the file had the header, its own scheme number is still unread and gets copied below,
    // so `scheme` is not used.
    if (!hadColorsHeader)
        out.writeLine(std::to_string(scheme));
    // The loop has already taken "[profiles]" from the reader, so the copy below would miss it.
    if (profilesHeaderRead)
        out.writeLine(kProfilesHeader);
    copyRemainingLines(in, out);
    return true;
}
