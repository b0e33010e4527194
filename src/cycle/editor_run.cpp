/*
 * Builds the argument list that starts an editor on a file, runs it, and helps to tell afterwards
 * whether the editor did anything, by a copy made beforehand or by two marks and the time that
 * passed. An empty argument list is how the building step says that there is nothing to run.
 */
#include "cycle/editor_run.h"

#include "core/messages.h"
#include "core/progress.h"
#include "platform/default_editor.h"
#include "platform/editor_command.h"
#include "platform/process.h"

EditorLaunch editorLaunch(const std::string& editorCommand, const std::string& file,
                          const EditorSurroundings& where)
{
    EditorLaunch launch;
    const auto exists = [](const std::string& program) { return findOnPath(program).has_value(); };
    launch.arguments = editorCommandWords(editorCommand, exists, platformCommandLineRules());
    // A program that really has the default name has already filled the list here, so the
    // desktop's editor is only the fallback.
    if (launch.arguments.empty() && isDefaultEditorName(editorCommand)) {
        DesktopEditor editor = desktopEditor(where);
        launch.arguments = std::move(editor.command);
        launch.inTerminal = editor.inTerminal;
    }
    // Added to an empty list, the file would itself become the program to run.
    if (!launch.arguments.empty())
        launch.arguments.push_back(file);
    return launch;
}

bool runEditorOn(const EditorChoice& editor, const std::filesystem::path& file, Progress& progress)
{
    const EditorLaunch launch =
        editorLaunch(editor.command, file.string(), currentSurroundings(editor.windowMode));
    return startEditor(launch, editor.windowMode, progress);
}

bool startEditor(const EditorLaunch& launch, bool windowMode, Progress& progress)
{
    if (launch.arguments.empty())
        return false;
    if (launch.inTerminal && windowMode)
        progress.show(kMessageEditorInTerminal);
    return runProgram(launch.arguments).has_value();
}

bool keepUneditedCopy(const std::filesystem::path& file, const std::filesystem::path& copy)
{
    std::error_code error;
    return std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing,
                                      error) &&
           !error;
}

bool editorEndedAtOnce(const FileMark& before, const FileMark& after,
                       std::chrono::steady_clock::duration ran)
{
    // Two empty marks are equal too, so a file absent before and after counts as unchanged.
    return ran < kEditorEndsAtOnce && after == before;
}
