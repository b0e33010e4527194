// The command that starts the person's editor, from the editor entry of the
// settings: a program (a name or a path, blanks allowed), or a program with
// options written as a command line.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// How a command line is cut into words.
enum class CommandLineRules {
    Posix,    // blanks separate; '...' literal, "..." with \ before " \ $ `, \ escapes outside
    Windows,  // the C run-time's rules (CommandLineToArgvW); backslashes stay in paths
};

// The rules of the system the program runs on.
CommandLineRules platformCommandLineRules();

// True where the platform's editors need a UTF-8 byte-order mark to read
// the edit file as UTF-8 (Windows: Notepad of every age); false elsewhere.
bool editorWantsByteOrderMark();

// The words of `line` by `rules`. Quotes are taken away; an unclosed quote
// runs to the end.
std::vector<std::string> splitCommandLine(std::string_view line, CommandLineRules rules);

// The options that keep a known editor that would hand the file to its
// running copy open until its window is closed (Notepad++, VS Code, gedit,
// Kate, ...), by the program's file name in any letter case, ".exe" or not.
// Empty for other programs.
std::vector<std::string> blockingOptions(const std::string& program);

// The program and options for `entry`, without the edit file, which the
// caller adds last. An entry that names an existing program as a whole is
// that program; otherwise it is split by `rules`, and its first word must
// name an existing program. A program written without options of its own
// gets its blocking options. Empty when no program exists.
std::vector<std::string>
editorCommandWords(const std::string& entry,
                   const std::function<bool(const std::string&)>& programExists,
                   CommandLineRules rules);
