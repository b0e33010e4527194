/*
 * Checks the splitting of command lines and the building of the editor's words. Both tests pass
 * the rules explicitly and the second brings its own list of programs, so POSIX and Windows cases
 * run on any system and no editor needs to be installed.
 */
#include "platform/editor_command.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Words = std::vector<std::string>;
using R = CommandLineRules;

}  // namespace

// The Windows rows cover the backslash and quote rules: in "C:\dir\\" the two backslashes become
// one and the quote closes the word, while a\"b keeps its quote. Quotes may also open in the
// middle of the program's path. An empty pair of quotes must give an empty word under both rules,
// but an empty or blank line gives no words.
TEST(EditorCommandTest, CommandLinesAreSplitByTheSystemsRules)
{
    struct Case {
        const char* line;
        R rules;
        Words words;
    };
    const Case cases[] = {
        {"code --wait", R::Posix, {"code", "--wait"}},
        {"  gedit   -s  ", R::Posix, {"gedit", "-s"}},
        {"\"/opt/my editor/edit\" -n", R::Posix, {"/opt/my editor/edit", "-n"}},
        {"'/opt/my editor/edit' -n", R::Posix, {"/opt/my editor/edit", "-n"}},
        {"/opt/my\\ editor/edit", R::Posix, {"/opt/my editor/edit"}},
        {"ed \"a \\\"b\\\" \\\\c\"", R::Posix, {"ed", "a \"b\" \\c"}},
        {"ed '' x", R::Posix, {"ed", "", "x"}},
        {"ed \"unclosed quote", R::Posix, {"ed", "unclosed quote"}},
        {"", R::Posix, {}},
        {"\"C:\\Program Files\\Notepad++\\notepad++.exe\" -multiInst",
         R::Windows,
         {"C:\\Program Files\\Notepad++\\notepad++.exe", "-multiInst"}},
        {"C:\\Tools\\edit.exe \"a b\" c", R::Windows, {"C:\\Tools\\edit.exe", "a b", "c"}},
        {"edit \"C:\\dir\\\\\"", R::Windows, {"edit", "C:\\dir\\"}},
        {"edit a\\\"b", R::Windows, {"edit", "a\"b"}},
        {"edit \"a\"\"b\"", R::Windows, {"edit", "a\"b"}},
        {"edit \"\"", R::Windows, {"edit", ""}},
        {"C:\\Pro\"gram Fi\"les\\e.exe", R::Windows, {"C:\\Program Files\\e.exe"}},
        {"   ", R::Windows, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitCommandLine(c.line, c.rules), c.words) << c.line;
}

// Follows an entry through the whole-entry check, the split and the added options. "/opt/my
// editor/edit" must be found before splitting, which would leave "/opt/my" as the program. The
// same path in quotes is not in the list with its quotes, so it takes the other way through the
// splitter.
TEST(EditorCommandTest, EntriesBecomeTheEditorsWords)
{
    // The programs this test's system has.
    const std::set<std::string> existing = {
        "notepad.exe",
        "C:\\Program Files\\Notepad++\\notepad++.exe",
        "/opt/my editor/edit",
        "code",
        "Code.EXE",
        "/usr/bin/gedit",
        "kate",
        "pluma",
    };
    // Compares the exact spelling, so "Code.EXE" needs its own entry in the list; ignoring letter
    // case is left to the option lookup, which the row for that name checks.
    const auto exists = [&existing](const std::string& program) {
        return existing.count(program) > 0;
    };
    struct Case {
        const char* name;
        const char* entry;
        R rules;
        Words words;
    };
    // Options appear only where the entry has none: the bare quoted Notepad++ path gains two, the
    // one with "-multiInst" stays as written. A missing program gives no words at all, even when
    // options follow it.
    const Case cases[] = {
        {"plain program", "notepad.exe", R::Windows, {"notepad.exe"}},
        {"path with blanks, as a whole", "/opt/my editor/edit", R::Posix, {"/opt/my editor/edit"}},
        {"known editor by path with blanks",
         "C:\\Program Files\\Notepad++\\notepad++.exe",
         R::Windows,
         {"C:\\Program Files\\Notepad++\\notepad++.exe", "-multiInst", "-nosession"}},
        {"known editor by quoted path",
         "\"C:\\Program Files\\Notepad++\\notepad++.exe\"",
         R::Windows,
         {"C:\\Program Files\\Notepad++\\notepad++.exe", "-multiInst", "-nosession"}},
        {"own options are kept, none added",
         "\"C:\\Program Files\\Notepad++\\notepad++.exe\" -multiInst",
         R::Windows,
         {"C:\\Program Files\\Notepad++\\notepad++.exe", "-multiInst"}},
        {"quoted path with an option",
         "\"/opt/my editor/edit\" -n",
         R::Posix,
         {"/opt/my editor/edit", "-n"}},
        {"known editor by bare name", "code", R::Posix, {"code", "--wait", "--new-window"}},
        {"known editor, letter case and .exe",
         "Code.EXE",
         R::Windows,
         {"Code.EXE", "--wait", "--new-window"}},
        {"known editor with options", "code --wait", R::Posix, {"code", "--wait"}},
        {"gedit by path", "/usr/bin/gedit", R::Posix, {"/usr/bin/gedit", "--wait"}},
        {"kate", "kate", R::Posix, {"kate", "--block"}},
        {"an editor without a blocking option", "pluma", R::Posix, {"pluma"}},
        {"missing program", "nano -w", R::Posix, {}},
        {"missing program, quoted", "\"C:\\Nowhere\\e.exe\" -x", R::Windows, {}},
        {"empty entry", "", R::Posix, {}},
        {"blank entry", "   ", R::Posix, {}},
    };
    // The name is printed on failure because several entries differ only in their quotes or
    // options.
    for (const Case& c : cases)
        EXPECT_EQ(editorCommandWords(c.entry, exists, c.rules), c.words) << c.name;
}
