#include "transfer/default_editor.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "platform/process.h"

namespace {

// $VISUAL and $EDITOR may carry options ("code --wait"): split on blanks.
std::vector<std::string> commandFromEnvironment(const char* name)
{
    std::vector<std::string> words;
    const char* value = std::getenv(name);
    if (!value)
        return words;
    std::istringstream in(value);
    for (std::string word; in >> word;)
        words.push_back(word);
    if (!words.empty() && !findOnPath(words.front()))
        words.clear();
    return words;
}

bool hasDisplay()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

std::vector<std::string> desktopEditorCommand()
{
    for (const char* variable : {"VISUAL", "EDITOR"}) {
        std::vector<std::string> command = commandFromEnvironment(variable);
        if (!command.empty())
            return command;
    }
    // Each with the option that keeps it running until its window closes.
    const std::vector<std::vector<std::string>> graphical = {
        {"gedit", "--wait"},
        {"gnome-text-editor", "--standalone"},
        {"kate", "--block"},
        {"mousepad", "--disable-server"},
    };
    if (hasDisplay()) {
        for (const auto& command : graphical) {
            if (findOnPath(command.front()))
                return command;
        }
    }
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
        for (const char* name : {"nano", "vi"}) {
            if (findOnPath(name))
                return {name};
        }
    }
    return {};
}

bool isDefaultEditorName(const std::string& editorCommand)
{
    std::string lower = editorCommand;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "notepad.exe";
}
