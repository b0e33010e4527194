#include "transfer/default_editor.h"

#include <algorithm>
#include <cctype>

// Notepad is on every Windows machine; it is found by name like any editor.
std::vector<std::string> desktopEditorCommand() { return {"notepad.exe"}; }

bool isDefaultEditorName(const std::string& editorCommand)
{
    std::string lower = editorCommand;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "notepad.exe";
}
