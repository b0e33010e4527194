#include "transfer/editor_run.h"

#include <chrono>
#include <thread>

#include "control/app_state.h"
#include "platform/files.h"
#include "platform/process.h"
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
    const auto editFile = workFile(st, "wexel.001");
    const auto buffer = workFile(st, "wexel.002");
    if (writeTextLines(buffer, normalisedEditLines(readLineTexts(editFile))))
        replaceFile(buffer, editFile);
}

PageComparison comparePages(AppState& st)
{
    const std::optional<PageLines> rebuilt = readPageLines(workFile(st, "wexel.002"));
    const std::optional<PageLines> fetched = readPageLines(localPageCopy(st));
    if (!rebuilt || !fetched)
        return PageComparison::Changed;
    return lineTexts(*rebuilt) == lineTexts(*fetched) ? PageComparison::Unchanged
                                                      : PageComparison::Changed;
}
