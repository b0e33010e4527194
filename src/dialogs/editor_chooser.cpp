#include "dialogs/editor_chooser.h"

#include "core/app_state.h"
#include "settings/editor_list.h"
#include "dialogs/input_editor.h"
#include "screen/text_screen.h"
#include "core/line_io.h"
#include "settings/settings_file.h"

namespace {

constexpr int kEditorRow = 20;
constexpr int kFirstColumn = 13;
constexpr int kLastColumn = 68;

// A sunken frame around columns 13 to 68 of row 20, like the form's boxes.
void drawEditorLine(AppState& state)
{
    TextScreen& screen = *state.screen;
    screen.setColors(state.colorFormText, state.colorFormBack);
    screen.moveCursor(kEditorRow, 5);
    screen.write("Editor: ");
    screen.drawLine(94, 303, 544, 303, state.colorBevelDark);
    screen.drawLine(94, 303, 94, 320, state.colorBevelDark);
    screen.drawLine(544, 304, 544, 320, state.colorBevelLight);
    screen.drawLine(95, 320, 544, 320, state.colorBevelLight);
    screen.drawLine(95, 304, 95, 319, state.colorFieldBack);
}

// Rows 19 and 21 blank again (which takes the frame away) and the form's
// footer text back on row 20.
void restoreFooter(AppState& state)
{
    TextScreen& screen = *state.screen;
    const std::string blanks(65, ' ');
    screen.moveCursor(kEditorRow - 1, 0);
    screen.setColors(state.colorFormText, state.colorFormBack);
    screen.moveCursor(0, 5);
    screen.writeLine(blanks);
    screen.moveCursor(0, 5);
    screen.writeLine("Teksteditor instellen met de End toets.  F1 = help.  F2 = kleur. ");
    screen.moveCursor(0, 5);
    screen.write(blanks);
}

// Alt+F4 or the close button ends the chooser alone. The keys are still
// held, and a window manager may have queued a close request for the same
// press: the form would take either for its own and end the program.
void swallowClose(AppState& state)
{
    TextScreen& screen = *state.screen;
    while (screen.isKeyDown(kScanAlt) && screen.isKeyDown(kScanF4))
        screen.pause(3);
    screen.discardQueuedKey(Key::Close);
}

void readList(AppState& state)
{
    LineReader in(settingsFile(state));
    readEditorList(in, state.headerLines);
}

}  // namespace

void chooseEditor(AppState& state)
{
    const std::string editorBefore = state.editorCommand;
    // Typing an editor name is no change to the profile on the form.
    const int32_t profileEditedBefore = state.profileEdited;

    readList(state);

    state.inputHiddenLeft.clear();
    state.inputHiddenRight.clear();
    drawEditorLine(state);
    do {
        editField(state, state.editorCommand, kFirstColumn, kLastColumn, kEditorRow);
        if (state.lineBuffer.empty()) {
            // The technical help drew the form over the editor line.
            drawEditorLine(state);
        } else if (state.lineBuffer == Key::Up) {
            markPreviousEditor(state.headerLines, state.editorCommand);
        } else if (state.lineBuffer == Key::Down) {
            markNextEditor(state.headerLines, state.editorCommand);
        }
    } while (state.lineBuffer != Key::Escape && state.lineBuffer != Key::Enter &&
             state.lineBuffer != Key::Close);
    if (state.lineBuffer == Key::Close) {
        swallowClose(state);
        state.lineBuffer = Key::Escape;
    }

    const EditorMatch match = matchEditor(state.headerLines, state.editorCommand);
    if (state.editorCommand.empty())
        state.editorCommand = editorBefore.empty() ? std::string(kDefaultEditor) : editorBefore;
    state.profileEdited = profileEditedBefore;

    restoreFooter(state);

    if (state.lineBuffer == Key::Enter && match != EditorMatch::KeptEmpty) {
        rewriteSettings(state, [&](LineReader& in, LineWriter& out) {
            return replaceEditorLines(in, out, state.headerLines, state.colorScheme);
        });
    }

    state.lineBuffer = "";
    state.screen->moveCursor(3, 21);
    state.screen->setColors(state.colorFieldText, state.colorFieldBack);
}
