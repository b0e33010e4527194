/*
 * Checks the editor list functions with tables of cases, each named so that a failure tells which
 * one broke. Reading and rewriting start from the text of a settings file, while moving the mark
 * and matching a command work on lines in memory. Cases with and without "[colors]" stand side by
 * side, because the functions must give a usable list either way.
 */
#include "settings/editor_list.h"

#include <gtest/gtest.h>

#include "core/line_io.h"
#include "test_support/settings_test_text.h"

namespace {

using Lines = std::vector<std::string>;

// Puts the text in a file first, since readEditorList takes a reader and not a string. The result
// of the call goes to `hadColors` only when the caller passes one.
Lines editorListOf(const std::string& text, bool* hadColors = nullptr)
{
    TestFolder folder;
    writeWholeFile(folder / "wexel.ini", text);
    LineReader in(folder / "wexel.ini");
    Lines lines;
    const bool found = readEditorList(in, lines);
    if (hadColors)
        *hadColors = found;
    return lines;
}

}  // namespace

// Whatever the file holds, the lines must end with "[colors]"; the flag alone tells whether it was
// read or added. In the third case a line under "[profiles]" begins with "-" and must still stay
// out.
TEST(EditorList, ReadsTheEditorLinesUpToColors)
{
    struct Case {
        const char* name;
        std::string text;
        Lines lines;
        bool hadColors;
    } cases[] = {
        {"default file", std::string(kDefaultSettings), {"-Notepad.exe", "[colors]"}, true},
        {"two editors",
         crlfLines({" Notepad.exe", "-gedit", "[colors]", "2", "[profiles]"}),
         {" Notepad.exe", "-gedit", "[colors]"},
         true},
        {"no colors header: profiles are no editors",
         crlfLines({"-vim", "[profiles]", "1", "-looks-like-an-editor"}),
         {"-vim", "[colors]"},
         false},
        {"no headers at all", crlfLines({"-vim", "nano"}), {"-vim", "nano", "[colors]"}, false},
        {"empty file", "", {"[colors]"}, false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of what is expected, so a flag that is never set fails the case.
        bool hadColors = !c.hadColors;
        EXPECT_EQ(editorListOf(c.text, &hadColors), c.lines) << c.name;
        EXPECT_EQ(hadColors, c.hadColors) << c.name;
    }
}

// Covers both ends of the list and a list without a mark. A refused move must leave the lines and
// the command as they were, a successful one changes two marks and the command.
TEST(EditorList, UpAndDownMoveTheMarkWithinTheEditorLines)
{
    struct Case {
        const char* name;
        Lines before;
        bool down;
        bool moved;
        Lines after;
        std::string command;
    } cases[] = {
        {"down to the second",
         {"-Notepad.exe", " gedit", "[colors]"},
         true,
         true,
         {" Notepad.exe", "-gedit", "[colors]"},
         "gedit"},
        {"down on the last",
         {" Notepad.exe", "-gedit", "[colors]"},
         true,
         false,
         {" Notepad.exe", "-gedit", "[colors]"},
         "typed"},
        {"up to the first",
         {" Notepad.exe", "-gedit", "[colors]"},
         false,
         true,
         {"-Notepad.exe", " gedit", "[colors]"},
         "Notepad.exe"},
        {"up on the first",
         {"-Notepad.exe", " gedit", "[colors]"},
         false,
         false,
         {"-Notepad.exe", " gedit", "[colors]"},
         "typed"},
        {"down without a mark",
         {" a", " b", "[colors]"},
         true,
         false,
         {" a", " b", "[colors]"},
         "typed"},
        {"up without a mark",
         {" a", " b", "[colors]"},
         false,
         false,
         {" a", " b", "[colors]"},
         "typed"},
    };
    for (const Case& c : cases) {
        Lines lines = c.before;
        // Stands for what is in the input field before the key press; it must still be there after
        // a move that returns false.
        std::string command = "typed";
        const bool moved =
            c.down ? markNextEditor(lines, command) : markPreviousEditor(lines, command);
        EXPECT_EQ(moved, c.moved) << c.name;
        EXPECT_EQ(lines, c.after) << c.name;
        EXPECT_EQ(command, c.command) << c.name;
    }
}

// An editor is known only when its whole command is equal: "Gedit" does not match " gedit" and
// becomes a third line. A new command may hold blanks, as only the first character of a line is
// set apart.
TEST(EditorList, MatchMarksAKnownEditorOrAddsANewOne)
{
    // Every case starts from a copy of this list, so no case sees the marks of the one before.
    const Lines two = {"-Notepad.exe", " gedit", "[colors]"};
    struct Case {
        const char* name;
        std::string command;
        EditorMatch match;
        Lines after;
        std::string commandAfter;
    } cases[] = {
        {"known editor",
         "gedit",
         EditorMatch::Found,
         {" Notepad.exe", "-gedit", "[colors]"},
         "gedit"},
        {"the marked one", "Notepad.exe", EditorMatch::Found, two, "Notepad.exe"},
        {"new editor",
         "/opt/My Editor/edit",
         EditorMatch::Added,
         {" Notepad.exe", " gedit", "-/opt/My Editor/edit", "[colors]"},
         "/opt/My Editor/edit"},
        {"other capitals",
         "Gedit",
         EditorMatch::Added,
         {" Notepad.exe", " gedit", "-Gedit", "[colors]"},
         "Gedit"},
        {"empty keeps the marked", "", EditorMatch::KeptEmpty, two, "Notepad.exe"},
    };
    for (const Case& c : cases) {
        Lines lines = two;
        std::string command = c.command;
        // The command goes in and comes out: a typed one returns unchanged, an empty one returns
        // as "Notepad.exe", the marked editor.
        EXPECT_EQ(matchEditor(lines, command), c.match) << c.name;
        if (c.match != EditorMatch::KeptEmpty) {
            EXPECT_EQ(lines, c.after) << c.name;
        }
        EXPECT_EQ(command, c.commandAfter) << c.name;
    }
}

// With one unmarked editor the marked index equals the count, 1. That is where "[colors]" stands,
// and its text must not be taken for a command.
TEST(EditorList, EmptyInputWithoutAnyMarkStaysEmpty)
{
    Lines lines = {" a", "[colors]"};
    std::string command;
    EXPECT_EQ(matchEditor(lines, command), EditorMatch::KeptEmpty);
    EXPECT_EQ(command, "");
}

// Goes through the three ways the old editor lines can end: at "[colors]", at "[profiles]" and at
// the end of the file. The profile records behind them must come out unchanged.
TEST(EditorList, ReplacingTheEditorLinesKeepsEveryOtherLine)
{
    const std::string records = crlfLines(profileRecord("1", "a"));
    struct Case {
        const char* name;
        std::string before;
        Lines lines;
        std::string after;
    } cases[] = {
        {"default file",
         std::string(kDefaultSettings) + records,
         {" Notepad.exe", "-gedit", "[colors]"},
         crlfLines({" Notepad.exe", "-gedit", "[colors]", " 1", "[profiles]"}) + records},
        {"no colors header: it comes back before the profiles",
         crlfLines({"-vim", "[profiles]"}) + records,
         {" vim", "-nano", "[colors]"},
         crlfLines({" vim", "-nano", "[colors]", "4", "[profiles]"}) + records},
        {"no headers at all",
         crlfLines({"-vim"}),
         {" vim", "-nano", "[colors]"},
         crlfLines({" vim", "-nano", "[colors]", "4"})},
    };
    for (const Case& c : cases) {
        // Each case passes 4 as the scheme. It shows up only where "[colors]" was missing; the
        // default file keeps its own " 1".
        EXPECT_EQ(afterRewrite(c.before,
                               [&](LineReader& in, LineWriter& out) {
                                   return replaceEditorLines(in, out, c.lines, 4);
                               }),
                  c.after)
            << c.name;
    }
}
