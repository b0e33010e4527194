// The editor run on a file: how the chosen editor starts, and waiting for
// it to be closed.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/default_editor.h"
#include "platform/files.h"

class Progress;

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

// The editor the person chose, and where they look.
struct EditorChoice {
    std::string command;
    bool windowMode = false;
};

// Runs the editor on `file` and waits until it is closed. False when it
// could not be started.
bool runEditorOn(const EditorChoice& editor, const std::filesystem::path& file, Progress& progress);

// The editor as a cycle reaches it: run on a file, waited for until it is
// closed. A test gives a fake.
class Editor {
  public:
    virtual ~Editor() = default;
    // False when it could not be started.
    virtual bool edit(const std::filesystem::path& file, Progress& progress) = 0;
};

// The editor the person chose.
class ChosenEditor : public Editor {
  public:
    explicit ChosenEditor(EditorChoice choice) : choice_(std::move(choice)) {}
    bool edit(const std::filesystem::path& file, Progress& progress) override
    {
        return runEditorOn(choice_, file, progress);
    }

  private:
    EditorChoice choice_;
};

// Runs a launch and waits. A terminal editor started from the window says
// so in the message area first, since the person looks at the window.
bool startEditor(const EditorLaunch& launch, bool windowMode, Progress& progress);

// A copy of `file` as it stands before the editor runs, to tell afterwards
// whether the editor changed it. False when no copy could be made.
[[nodiscard]] bool keepUneditedCopy(const std::filesystem::path& file,
                                    const std::filesystem::path& copy);

// What a file looked like before and after the editor; nothing when it
// was not there.
using FileMark = std::optional<FileStamp>;

// An editor that ends this soon and leaves the file as it was has most
// likely handed the file to a copy of itself that was running already: the
// person is still editing.
inline constexpr std::chrono::milliseconds kEditorEndsAtOnce{2000};

bool editorEndedAtOnce(const FileMark& before, const FileMark& after,
                       std::chrono::steady_clock::duration ran);
