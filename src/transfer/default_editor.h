// The editor behind the stored default "Notepad.exe" where no program of
// that name exists: the desktop's own text editor.
#pragma once

#include <string>
#include <vector>

// The command (program and its options, without the file) of the desktop's
// text editor: $VISUAL, then $EDITOR, then a graphical editor that stays
// until it is closed, then a terminal editor when a terminal is attached.
// Empty when none is found.
std::vector<std::string> desktopEditorCommand();

// True for the stored default editor name, in any letter case.
bool isDefaultEditorName(const std::string& editorCommand);
