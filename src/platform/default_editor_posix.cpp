#include "platform/default_editor.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/editor_command.h"
#include "platform/process.h"

namespace {

// Each with the option that keeps it running until its window closes: the
// cycle goes on when the editor ends.
const std::vector<std::vector<std::string>> kGraphicalEditors = {
    {"gnome-text-editor", "--standalone"},
    {"gedit", "--wait"},
    {"kate", "--block"},
    {"mousepad", "--disable-server"},
    {"xed", "--wait"},
    {"leafpad"},
    {"gvim", "--nofork"},
};

const std::vector<std::vector<std::string>> kTerminalEditors = {{"nano"}, {"vi"}};

// $VISUAL and $EDITOR may carry options ("code --wait"): split on blanks.
// A known single-window editor named alone gets the option that keeps it
// open until its window closes, as the chooser's entries do: without it the
// text is handed to a window already open and the cycle ends at once.
std::vector<std::string> commandFromEnvironment(const char* name)
{
    std::vector<std::string> words;
    const char* value = std::getenv(name);
    if (!value)
        return words;
    std::istringstream in(value);
    for (std::string word; in >> word;)
        words.push_back(word);
    if (words.size() == 1) {
        const std::vector<std::string> options = blockingOptions(words.front());
        words.insert(words.end(), options.begin(), options.end());
    }
    return words;
}

bool hasDisplay()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

struct Candidate {
    std::vector<std::string> command;
    bool needsDisplay = false;
};

std::vector<Candidate> candidatesFor(const EditorSurroundings& where)
{
    std::vector<std::vector<std::string>> fromEnvironment;
    for (const char* variable : {"VISUAL", "EDITOR"}) {
        std::vector<std::string> command = commandFromEnvironment(variable);
        if (!command.empty())
            fromEnvironment.push_back(std::move(command));
    }

    std::vector<Candidate> candidates;
    for (const auto& command : fromEnvironment) {
        // In the window a terminal editor comes only after the graphical ones.
        if (!where.windowMode || !isTerminalEditor(command.front()))
            candidates.push_back({command});
    }
    for (const auto& command : kGraphicalEditors)
        candidates.push_back({command, true});
    if (where.windowMode) {
        for (const auto& command : fromEnvironment) {
            if (isTerminalEditor(command.front()))
                candidates.push_back({command});
        }
    }
    for (const auto& command : kTerminalEditors)
        candidates.push_back({command});
    return candidates;
}

}  // namespace

EditorSurroundings currentSurroundings(bool windowMode)
{
    return {windowMode, hasDisplay(), isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)};
}

DesktopEditor desktopEditor(const EditorSurroundings& where)
{
    for (const Candidate& candidate : candidatesFor(where)) {
        const bool inTerminal = isTerminalEditor(candidate.command.front());
        if (inTerminal && !where.startedFromTerminal)
            continue;  // nobody would see it
        if (candidate.needsDisplay && !where.display)
            continue;
        if (findOnPath(candidate.command.front()))
            return {candidate.command, inTerminal};
    }
    return {};
}

bool isTerminalEditor(const std::string& program)
{
    static const std::vector<std::string> names = {
        "vi",  "vim", "nvim", "view", "vim.tiny", "vim.basic", "nano", "pico", "micro", "joe",
        "jed", "ne",  "mg",   "ed",   "ex",       "elvis",     "nvi",  "kak",  "hx",    "mcedit",
    };
    const std::string name = std::filesystem::path(program).filename().string();
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool isDefaultEditorName(const std::string& editorCommand)
{
    std::string lower = editorCommand;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "notepad.exe";
}

std::string shownEditorName(const std::string& editorCommand, const EditorSurroundings& where)
{
    if (!isDefaultEditorName(editorCommand) || findOnPath(editorCommand))
        return {};
    const DesktopEditor editor = desktopEditor(where);
    if (editor.command.empty())
        return {};
    return std::filesystem::path(editor.command.front()).filename().string();
}
