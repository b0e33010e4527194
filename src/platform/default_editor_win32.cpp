#include "platform/default_editor.h"

#include <algorithm>
#include <cctype>

// Windows has no terminal editors to pick from: Notepad is on every machine
// and opens where the person looks, in window mode and on the command line.
EditorSurroundings currentSurroundings(bool windowMode)
{
    return {windowMode, true, false};
}

DesktopEditor desktopEditor(const EditorSurroundings&)
{
    return {{"notepad.exe"}, false};
}

bool isTerminalEditor(const std::string&)
{
    return false;
}

bool isDefaultEditorName(const std::string& editorCommand)
{
    std::string lower = editorCommand;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "notepad.exe";
}

// Notepad.exe is Notepad here: the stored name is its own.
std::string shownEditorName(const std::string&, const EditorSurroundings&)
{
    return {};
}
