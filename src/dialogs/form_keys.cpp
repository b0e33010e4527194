#include "dialogs/form_keys.h"

#include <optional>

#include "core/app_state.h"
#include "core/form_layout.h"
#include "core/messages.h"
#include "core/screen_ops.h"
#include "dialogs/color_switch.h"
#include "dialogs/editor_chooser.h"
#include "screen/message_area.h"
#include "dialogs/input_editor.h"
#include "dialogs/profile_deletion.h"
#include "dialogs/profile_view.h"
#include "dialogs/preview_switch.h"
#include "help/help_menu.h"
#include "platform/files.h"
#include "screen/form.h"
#include "screen/text_screen.h"
#include "settings/profile_store.h"

namespace {

bool isBoxRow(int row)
{
    return row >= kFirstValueRow && row <= kLastValueRow && row % kValueRowStep == 1;
}

// The last transfer's login was refused: say so over the status message.
void showLoginNotice(AppState& st)
{
    if (!st.lastCycle.loginRefused)
        return;
    TextScreen& screen = *st.screen;
    screen.setBackground(st.theme.formBack);
    screen.moveCursor(kMessageRow, kMessageColumn);
    screen.write(kMessageLoginFailed);
    screen.moveCursor(kFirstValueRow, kValueColumn);
}

void startForm(AppState& st)
{
    TextScreen& screen = *st.screen;
    screen.moveCursor(1, 1);
    screen.setColors(st.theme.formText, st.theme.formBack);
    drawForm(st);
    countProfileLines(st);
    showCurrentProfile(st);
    st.profileEdited = 0;
    showLoginNotice(st);
    // The last cycle's outcome stays in view over the status line: after a
    // failed upload the edit was kept, and the user has to know the page on
    // the server is the old one.
    showLastOutcome(st);
    screen.moveCursor(kFirstValueRow, 0);
}

// Saves the profile on the form as a new one and shows its number; one
// without a server or page file is not stored, and the form says so.
void saveAsNewProfile(AppState& st)
{
    if (!isStorableProfile(st.profile)) {
        const int row = st.screen->cursorRow(), column = st.screen->cursorColumn();
        showMessage(st, kMessageProfileIncomplete);
        st.screen->moveCursor(row, column);
        return;
    }
    if (saveProfileAsNew(st, profileOnForm(st)))
        showProfileNumber(*st.screen, st.theme, st.profileNumber);
}

// Up and Down go round the five boxes.
void moveUp(TextScreen& screen)
{
    const int row = screen.cursorRow() - kValueRowStep;
    screen.moveCursor(row < kFirstValueRow ? kLastValueRow : row, kValueColumn);
}

void moveDown(TextScreen& screen)
{
    const int row = screen.cursorRow() + kValueRowStep;
    screen.moveCursor(row > kLastValueRow ? kFirstValueRow : row, kValueColumn);
}

// Enter moves down one box; after the field letter it saves the profile as
// a new one and starts again at the server box.
void moveOnAfterEnter(AppState& st)
{
    TextScreen& screen = *st.screen;
    const int row = screen.cursorRow() + kValueRowStep;
    screen.moveCursor(row, kValueColumn);
    if (row > kLastValueRow) {
        saveAsNewProfile(st);
        screen.moveCursor(kFirstValueRow, kValueColumn);
    }
}

// Acts on the key that ended the field editor; gives the command that ends
// the form, or nothing to go on.
std::optional<FormCommand> actOn(AppState& st, FieldExit exit, bool& freshFormWanted)
{
    TextScreen& screen = *st.screen;
    switch (exit) {
    case FieldExit::Home: return FormCommand::Fetch;
    case FieldExit::FetchWholePage: return FormCommand::FetchWholePage;
    case FieldExit::Restore: return FormCommand::Restore;
    case FieldExit::Escape:
    case FieldExit::Close: return FormCommand::Quit;
    case FieldExit::PageUp:
        showLoadedProfile(st, selectPreviousProfile(st), ProfileView::Form);
        break;
    case FieldExit::PageDown:
        showLoadedProfile(st, selectNextProfile(st), ProfileView::Form);
        break;
    case FieldExit::Delete: {
        const DeletionResult result = deleteCurrentProfile(st);
        freshFormWanted = result != DeletionResult::ProfilesLeft;
        if (result == DeletionResult::NoneLeft)
            return FormCommand::Quit;
        break;
    }
    case FieldExit::Up: moveUp(screen); break;
    case FieldExit::Down: moveDown(screen); break;
    case FieldExit::Enter: moveOnAfterEnter(st); break;
    case FieldExit::End: chooseEditor(st); break;
    case FieldExit::F1:
        showHelp(st);
        countProfileLines(st);
        showCurrentProfile(st);
        break;
    case FieldExit::F2: nextColorScheme(st); break;
    case FieldExit::F3:
        if (switchPreview(st) == PreviewSwitch::Close)
            return FormCommand::Quit;
        break;
    case FieldExit::FormRedrawn: break;  // edit on in the box under the cursor
    }
    return std::nullopt;
}

}  // namespace

FormCommand runForm(AppState& st, bool& freshFormWanted)
{
    TextScreen& screen = *st.screen;
    startForm(st);
    std::optional<FormCommand> command;
    while (!command) {
        // The box being edited is the one on the cursor's row.
        if (!isBoxRow(screen.cursorRow()))
            screen.moveCursor(kFirstValueRow, kValueColumn);
        const int row = screen.cursorRow();
        const FieldEditEnd edit = editField(st, valueOfRow(st.profile, row), kValueColumn,
                                            kLastValueColumn, row, TakeOver::OnEveryKey);
        if (edit.typed)
            st.profileEdited = 1;
        command = actOn(st, edit.exit, freshFormWanted);
        // A fetch needs a server and a page: with either box emptied the
        // form stays, saying so, and nothing is stored.
        if (command && *command != FormCommand::Quit && st.profileEdited != 0 &&
            !isStorableProfile(st.profile)) {
            saveAsNewProfile(st);
            command.reset();
        }
    }

    if (st.profileEdited != 0) {
        saveAsNewProfile(st);
        st.profileEdited = 0;
    }
    return *command;
}
