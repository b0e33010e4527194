#include "dialogs/editor_chooser.h"

#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/form_layout.h"
#include "core/line_io.h"
#include "dialogs/input_editor.h"
#include "platform/default_editor.h"
#include "screen/key_wait.h"
#include "screen/text_screen.h"
#include "settings/editor_list.h"
#include "settings/settings_file.h"

namespace {

constexpr int kFirstColumn = 13;
constexpr int kLastColumn = kLastValueColumn;

// A sunken frame around columns 13 to 68 of row 20, like the form's boxes.
void drawEditorLine(AppState& state)
{
    TextScreen& screen = *state.screen;
    screen.setColors(state.theme.formText, state.theme.formBack);
    screen.moveCursor(kFooterRow, 5);
    screen.write("Editor: ");
    screen.drawLine(94, 303, 544, 303, state.theme.bevelDark);
    screen.drawLine(94, 303, 94, 320, state.theme.bevelDark);
    screen.drawLine(544, 304, 544, 320, state.theme.bevelLight);
    screen.drawLine(95, 320, 544, 320, state.theme.bevelLight);
    screen.drawLine(95, 304, 95, 319, state.theme.fieldBack);
}

// Rows 19 and 21 blank again (which takes the frame away) and the form's
// footer text back on row 20.
void restoreFooter(AppState& state)
{
    TextScreen& screen = *state.screen;
    const std::string blanks(65, ' ');
    screen.moveCursor(kFooterRow - 1, 0);
    screen.setColors(state.theme.formText, state.theme.formBack);
    screen.moveCursor(0, 5);
    screen.writeLine(blanks);
    screen.moveCursor(0, 5);
    screen.writeLine(kFooterKeys);
    screen.moveCursor(0, 5);
    screen.write(blanks);
}

// Alt+F4 or the close button ends the chooser alone. The keys are still
// held, and a window manager may have queued a close request for the same
// press: the form would take either for its own and end the program.
void swallowClose(TextScreen& screen)
{
    while (screen.isKeyDown(kScanAlt) && screen.isKeyDown(kScanF4))
        screen.pause(kKeyPollPause);
    screen.discardQueuedKey(Key::Close);
}

std::vector<std::string> readList(const AppState& state)
{
    std::vector<std::string> headerLines;
    LineReader in(settingsFile(state));
    readEditorList(in, headerLines);
    return headerLines;
}

}  // namespace

void chooseEditor(AppState& state)
{
    const std::string editorBefore = state.editorCommand;
    std::vector<std::string> headerLines = readList(state);

    drawEditorLine(state);
    FieldExit exit = FieldExit::Escape;
    for (bool choosing = true; choosing;) {
        // The stored default is shown by the name of the editor it starts
        // (gedit on Linux); left as shown, the stored entry stays.
        const std::string shownName =
            shownEditorName(state.editorCommand, currentSurroundings(true));
        std::string shown = shownName.empty() ? state.editorCommand : shownName;
        // Typing an editor name is no change to the profile on the form.
        exit = editField(state, shown, kFirstColumn, kLastColumn, kFooterRow).exit;
        if (shown != (shownName.empty() ? state.editorCommand : shownName))
            state.editorCommand = shown;
        switch (exit) {
        case FieldExit::FormRedrawn:
            // The technical help drew the form over the editor line.
            drawEditorLine(state);
            break;
        case FieldExit::Up: markPreviousEditor(headerLines, state.editorCommand); break;
        case FieldExit::Down: markNextEditor(headerLines, state.editorCommand); break;
        case FieldExit::Escape:
        case FieldExit::Enter: choosing = false; break;
        case FieldExit::Close:
            swallowClose(*state.screen);
            choosing = false;
            break;
        default: break;  // the form's keys mean nothing here
        }
    }

    const EditorMatch match = matchEditor(headerLines, state.editorCommand);
    if (state.editorCommand.empty())
        state.editorCommand = editorBefore.empty() ? std::string(kDefaultEditor) : editorBefore;

    restoreFooter(state);

    if (exit == FieldExit::Enter && match != EditorMatch::KeptEmpty) {
        rewriteSettings(state, [&](LineReader& in, LineWriter& out) {
            return replaceEditorLines(in, out, headerLines, state.colorScheme);
        });
    }

    state.screen->moveCursor(kFirstValueRow, kValueColumn);
    state.screen->setColors(state.theme.fieldText, state.theme.fieldBack);
}
