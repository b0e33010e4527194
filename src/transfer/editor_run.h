// The editor run on the edit file, its normalisation afterwards, and the
// change test between the rebuilt and the fetched page.
#pragma once

#include "core/messages.h"

#include <filesystem>
#include <string>
#include <vector>

#include "platform/default_editor.h"

struct AppState;

struct EditorLaunch {
    std::vector<std::string> arguments;  // empty when nothing can be started
    bool inTerminal = false;             // a terminal editor, in Wexel's terminal
};

// How `editorCommand` starts on `file`: the program (a name on the search
// path or a path, blanks allowed) and the file as its one argument. The
// stored default "Notepad.exe" means the desktop's editor where no program
// of that name exists (desktopEditor).
EditorLaunch editorLaunch(const std::string& editorCommand, const std::string& file,
                          const EditorSurroundings& where);

// Runs the editor on `file` and waits until it is closed. False when it
// could not be started.
bool runEditorOn(AppState& st, const std::string& file);

// Runs a launch and waits. A terminal editor started from the window says
// so in the message area first, since the person looks at the window.
bool startEditor(AppState& st, const EditorLaunch& launch);

// Runs the editor on the edit file wexel.001, waits until it is closed,
// then pauses 500 ms. False when it could not be started.
bool runEditor(AppState& st);

// Shows that the editor could not be started and leaves that message in
// view on the next form; nothing is sent.
void reportEditorFailure(AppState& st);

// A copy of `file` as it stands before the editor runs, to tell afterwards
// whether the editor changed it. False when no copy could be made.
bool keepUneditedCopy(const std::filesystem::path& file, const std::filesystem::path& copy);

// Rewrites wexel.001 so that its last line is empty.
void normaliseEditFile(AppState& st);

enum class PageComparison { Unchanged, Changed };

// Compares the rebuilt page wexel.002 with the local copy of the page, line
// by line, line ends ignored. A file that cannot be read counts as changed.
PageComparison comparePages(AppState& st);
