// The editor behind the stored default "Notepad.exe" where no program of
// that name exists: a text editor where the person will see it.
#pragma once

#include <string>
#include <vector>

// What decides where the person looks, and so which editor fits.
struct EditorSurroundings {
    bool windowMode = false;           // the person looks at Wexel's window
    bool display = false;              // a graphical desktop is there
    bool startedFromTerminal = false;  // standard input and output are a terminal
};

// The surroundings of this process in window mode or on the command line.
EditorSurroundings currentSurroundings(bool windowMode);

struct DesktopEditor {
    std::vector<std::string> command;  // program and options, without the file; empty: none
    bool inTerminal = false;           // it takes over the terminal Wexel was started from
};

// The first usable editor, in this order.
// In the window: $VISUAL, $EDITOR (when not a terminal editor), a known
// graphical editor that stays until it is closed, then a terminal editor
// ($VISUAL, $EDITOR, nano, vi) only when started from a terminal.
// On the command line: $VISUAL, $EDITOR, a known graphical editor, nano, vi.
// A terminal editor always needs the terminal; a known graphical one a
// display. Programs must be on PATH.
DesktopEditor desktopEditor(const EditorSurroundings& where);

// True for editors that run inside a terminal (vi, nano, ...), by the
// program's file name.
bool isTerminalEditor(const std::string& program);

// True for the stored default editor name, in any letter case.
bool isDefaultEditorName(const std::string& editorCommand);

// The name the person knows the editor by where the stored default
// "Notepad.exe" stands for another program (Linux: "gedit"); empty where
// the stored entry is its own name (Windows, or a real Notepad.exe).
std::string shownEditorName(const std::string& editorCommand, const EditorSurroundings& where);
