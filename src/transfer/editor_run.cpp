#include "transfer/editor_run.h"

#include <chrono>
#include <thread>

#include "control/app_state.h"
#include "platform/files.h"
#include "platform/process.h"
#include "settings/line_io.h"
#include "screen/text_screen.h"
#include "transfer/default_editor.h"
#include "transfer/page_lines.h"
#include "transfer/work_files.h"

std::vector<std::string> editorArguments(const std::string& editorCommand, const std::string& file)
{
    std::vector<std::string> arguments;
    if (!editorCommand.empty() && findOnPath(editorCommand))
        arguments = {editorCommand};
    else if (isDefaultEditorName(editorCommand))
        arguments = desktopEditorCommand();
    if (!arguments.empty())
        arguments.push_back(file);
    return arguments;
}

bool runEditorOn(AppState& st, const std::string& file)
{
    const std::vector<std::string> arguments = editorArguments(st.editorCommand, file);
    return !arguments.empty() && runProgram(arguments).has_value();
}

bool runEditor(AppState& st)
{
    const bool started = runEditorOn(st, workFile(st, "wexel.001").string());
    if (st.screen)
        st.screen->pause(500);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    return started;
}

std::vector<std::string> normalisedEditLines(std::vector<std::string> lines)
{
    if (lines.empty() || !lines.back().empty())
        lines.emplace_back();
    return lines;
}

void normaliseEditFile(AppState& st)
{
    // Line by line through a buffer file: the edit file may be as large as
    // the page.
    const auto editFile = workFile(st, "wexel.001");
    const auto buffer = workFile(st, "wexel.002");
    LineWriter out;
    if (out.open(buffer) != 0)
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
        replaceFile(buffer, editFile);
}

PageComparison comparePages(AppState& st)
{
    // Both files side by side, a line at a time.
    LineReader rebuilt;
    LineReader fetched;
    if (rebuilt.open(workFile(st, "wexel.002")) != 0 || fetched.open(localPageCopy(st)) != 0)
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
