#include "dialogs/form_keys.h"

#include <string_view>

#include "core/app_state.h"
#include "core/form_layout.h"
#include "core/messages.h"
#include "help/help_menu.h"
#include "platform/files.h"
#include "dialogs/color_switch.h"
#include "dialogs/editor_chooser.h"
#include "screen/form.h"
#include "screen/message_area.h"
#include "dialogs/input_editor.h"
#include "screen/text_screen.h"
#include "dialogs/profile_deletion.h"
#include "settings/profile_store.h"

namespace {

constexpr int kBoxColumn = 21;
constexpr int kLastBoxColumn = 68;
constexpr int kFirstBoxRow = 3;
constexpr int kLastBoxRow = 11;

bool isBoxRow(int row)
{
    return row >= kFirstBoxRow && row <= kLastBoxRow && row % 2 == 1;
}

// The last transfer's login was refused: say so over the status message.
void showLoginNotice(AppState& st)
{
    if (!st.lastCycle.loginRefused)
        return;
    TextScreen& screen = *st.screen;
    screen.setBackground(st.colorFormBack);
    screen.moveCursor(kMessageRow, kMessageColumn);
    screen.write(kMessageLoginFailed);
    screen.moveCursor(kFirstBoxRow, kBoxColumn);
}

void startForm(AppState& st)
{
    TextScreen& screen = *st.screen;
    screen.moveCursor(1, 1);
    screen.setColors(st.colorFormText, st.colorFormBack);
    drawForm(st);
    st.formShown = 1;
    countProfileLines(st);
    loadCurrentProfile(st);
    st.profileEdited = 0;
    showLoginNotice(st);
    // The last cycle's outcome stays in view over the status line: after a
    // failed upload the edit was kept, and the user has to know the page on
    // the server is the old one.
    showLastOutcome(st);
    screen.moveCursor(kFirstBoxRow, 0);
}

bool keyIs(const AppState& st, const std::string& key)
{
    return st.lineBuffer == key;
}

// Each test looks at the key buffer as the actions before it left it.
void actOnTwoByteKey(AppState& st)
{
    TextScreen& screen = *st.screen;
    if (keyIs(st, Key::PageUp))
        selectPreviousProfile(st);
    if (keyIs(st, Key::PageDown))
        selectNextProfile(st);
    if (keyIs(st, Key::Delete))
        deleteCurrentProfile(st);
    if (keyIs(st, Key::Home)) {
        st.lineBuffer = "get";
        st.wholeDocumentMode = 0;
    }
    if (keyIs(st, Key::Up)) {
        screen.moveCursor(screen.cursorRow() - 2, kBoxColumn);
        if (screen.cursorRow() == kFirstBoxRow - 2)
            screen.moveCursor(kLastBoxRow, kBoxColumn);
    }
    if (keyIs(st, Key::Down)) {
        screen.moveCursor(screen.cursorRow() + 2, kBoxColumn);
        if (screen.cursorRow() == kLastBoxRow + 2)
            screen.moveCursor(kFirstBoxRow, 0);
    }
    if (keyIs(st, Key::End))
        chooseEditor(st);
    if (keyIs(st, Key::F1))
        showHelp(st);
    if (keyIs(st, Key::F2))
        nextColorScheme(st);
    if (keyIs(st, Key::Close))
        st.lineBuffer = Key::Escape;
}

// Enter moves down one box; after the field letter it saves the profile as
// a new one and starts again at the server box.
void actOnEnter(AppState& st)
{
    TextScreen& screen = *st.screen;
    screen.moveCursor(screen.cursorRow() + 2, kBoxColumn);
    if (screen.cursorRow() == kLastBoxRow + 2) {
        saveProfileAsNew(st);
        screen.moveCursor(kFirstBoxRow, kBoxColumn);
    }
}

}  // namespace

void runForm(AppState& st)
{
    TextScreen& screen = *st.screen;
    startForm(st);
    do {
        // The box being edited is the one on the cursor's row.
        if (!isBoxRow(screen.cursorRow()))
            screen.moveCursor(kFirstBoxRow, kBoxColumn);
        const int row = screen.cursorRow();
        editField(st, st.profileEntry((row - 1) / 2), kBoxColumn, kLastBoxColumn, row);
        actOnTwoByteKey(st);
        if (st.lineBuffer == Key::Enter)
            actOnEnter(st);
    } while (st.lineBuffer != Key::Escape && st.lineBuffer != "get" && st.lineBuffer != "restore");

    if (st.profileEdited != 0) {
        saveProfileAsNew(st);
        st.profileEdited = 0;
    }
}
