#include "transfer/editor_run.h"

#include <chrono>
#include <thread>

#include "core/app_state.h"
#include "platform/files.h"
#include "platform/process.h"
#include "core/line_io.h"
#include "core/screen_ops.h"
#include "platform/default_editor.h"
#include "platform/editor_command.h"
#include "transfer/page_lines.h"
#include "transfer/work_files.h"

EditorLaunch editorLaunch(const std::string& editorCommand, const std::string& file,
                          const EditorSurroundings& where)
{
    EditorLaunch launch;
    const auto exists = [](const std::string& program) { return findOnPath(program).has_value(); };
    launch.arguments = editorCommandWords(editorCommand, exists, platformCommandLineRules());
    if (launch.arguments.empty() && isDefaultEditorName(editorCommand)) {
        DesktopEditor editor = desktopEditor(where);
        launch.arguments = std::move(editor.command);
        launch.inTerminal = editor.inTerminal;
    }
    if (!launch.arguments.empty())
        launch.arguments.push_back(file);
    return launch;
}

bool runEditorOn(AppState& st, const std::string& file)
{
    const bool windowMode = !st.commandLineMode();
    return startEditor(st, editorLaunch(st.editorCommand, file, currentSurroundings(windowMode)));
}

bool startEditor(AppState& st, const EditorLaunch& launch)
{
    if (launch.arguments.empty())
        return false;
    if (launch.inTerminal && !st.commandLineMode() && st.screen)
        showMessage(st, kMessageEditorInTerminal);
    return runProgram(launch.arguments).has_value();
}

bool runEditor(AppState& st)
{
    const bool started = runEditorOn(st, workFile(st, kEditFileName).string());
    if (st.screen)
        pauseScreen(st, 500);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    return started;
}

void reportEditorFailure(AppState& st)
{
    showMessage(st, kMessageEditorFailed);
    st.cycleOutcome = CycleOutcome::EditorFailed;
    st.fetchStatus = kFetchStatusKeepMessage;
}

bool keepUneditedCopy(const std::filesystem::path& file, const std::filesystem::path& copy)
{
    std::error_code error;
    return std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing,
                                      error) &&
           !error;
}

void normaliseEditFile(AppState& st)
{
    // Line by line through a buffer file: the edit file may be as large as
    // the page.
    const auto editFile = workFile(st, kEditFileName);
    const auto buffer = workFile(st, kRebuiltPageName);
    LineWriter out;
    if (out.open(buffer, LineWriter::Mode::Create, FileAccess::OwnerOnly, Durability::WorkFile) !=
        0)
        return;
    LineReader in;
    bool lastLineEmpty = false;
    if (in.open(editFile) == 0) {
        std::string line;
        std::string lineEnd;
        while (!in.atEnd()) {
            in.readLineInto(line, lineEnd);
            out.write(line);
            out.write(editorLineEnd());
            lastLineEmpty = line.empty();
        }
    }
    if (!lastLineEmpty)
        out.write(editorLineEnd());
    if (out.close())
        replaceFile(buffer, editFile, Durability::WorkFile);
}

PageComparison comparePages(AppState& st)
{
    // Both files side by side, a line at a time.
    LineReader rebuilt;
    LineReader fetched;
    if (rebuilt.open(workFile(st, kRebuiltPageName)) != 0 || fetched.open(localPageCopy(st)) != 0)
        return PageComparison::Changed;
    std::string rebuiltLine, fetchedLine, lineEnd;
    while (true) {
        const bool rebuiltDone = rebuilt.atEnd();
        const bool fetchedDone = fetched.atEnd();
        if (rebuiltDone || fetchedDone)
            return rebuiltDone && fetchedDone ? PageComparison::Unchanged : PageComparison::Changed;
        rebuilt.readLineInto(rebuiltLine, lineEnd);
        fetched.readLineInto(fetchedLine, lineEnd);
        if (rebuiltLine != fetchedLine)
            return PageComparison::Changed;
    }
}
