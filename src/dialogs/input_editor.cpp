#include "dialogs/input_editor.h"

#include <filesystem>
#include <optional>
#include <string>

#include "core/app_state.h"
#include "dialogs/input_editor_box.h"
#include "dialogs/profile_view.h"
#include "help/help_pages.h"
#include "platform/files.h"
#include "screen/key_names.h"
#include "screen/key_wait.h"
#include "dialogs/settings_export.h"
#include "screen/text_screen.h"
#include "settings/profile_store.h"
#include "settings/settings_file.h"

namespace {

struct KeyPress {
    std::string code;
    bool shift = false;
};

// Waits for a key. Alt+F4 held down counts as the close key even when the
// window sends no key for it; the Shift state is taken at every look.
KeyPress readKey(TextScreen& screen)
{
    KeyPress key;
    do {
        key.code = screen.pollKey();
        screen.pause(kKeyPollPause);
        if (screen.isKeyDown(kScanAlt) && screen.isKeyDown(kScanF4))
            key.code = Key::Close;
        key.shift = screen.isShiftDown();
    } while (key.code.empty());
    return key;
}

// Insert, then F2: the working settings file goes to the folder the program
// was started from; reportSettingsExport says whether it is there.
void copySettingsToStartFolder(AppState& st)
{
    writeSettingsCopy(st);
}

// The technical help, then the form as it was with the current profile.
void showTechnicalHelpOverForm(AppState& st)
{
    showTechnicalHelp(st);
    countProfileLines(st);
    showCurrentProfile(st);
}

// The frame that marks the box in focus in high contrast, there while the
// editor runs.
class FocusMark {
  public:
    explicit FocusMark(InputBox& box) : box_(box) { markFocus(box_, true); }
    ~FocusMark() { markFocus(box_, false); }
    FocusMark(const FocusMark&) = delete;
    FocusMark& operator=(const FocusMark&) = delete;

  private:
    InputBox& box_;
};

// The four commands of Insert and a second key.
enum class InsertCommand { WholePage, Restore, TechnicalHelp, SettingsCopy };

std::optional<InsertCommand> commandAfterInsert(KeyName second)
{
    switch (second) {
    case KeyName::Home: return InsertCommand::WholePage;
    case KeyName::Delete: return InsertCommand::Restore;
    case KeyName::F1: return InsertCommand::TechnicalHelp;
    case KeyName::F2: return InsertCommand::SettingsCopy;
    default: return std::nullopt;
    }
}

// The same commands in one key, for keyboards without Insert.
std::optional<InsertCommand> commandOfCtrlKey(KeyName key)
{
    switch (key) {
    case KeyName::CtrlP: return InsertCommand::WholePage;
    case KeyName::CtrlZ: return InsertCommand::Restore;
    case KeyName::CtrlT: return InsertCommand::TechnicalHelp;
    case KeyName::CtrlE: return InsertCommand::SettingsCopy;
    default: return std::nullopt;
    }
}

}  // namespace

FieldEditEnd editField(AppState& st, std::string& text, int firstColumn, int lastColumn, int row,
                       TakeOver takeOver)
{
    InputBox box{*st.screen, st.theme, text, st.passwordClear, firstColumn, lastColumn, row};
    startBox(box);
    const FocusMark focus(box);
    for (;;) {
        showCaret(box);
        KeyPress key = readKey(box.screen);
        hideCaret(box);

        std::optional<InsertCommand> command = commandOfCtrlKey(keyName(key.code));
        if (keyName(key.code) == KeyName::Insert) {
            if (key.shift) {
                key.code = Key::Paste;
            } else {
                // Insert starts a two-key command; any other second key
                // counts as pressed alone.
                showCaret(box);
                key.code = waitForKey(box.screen);
                hideCaret(box);
                command = commandAfterInsert(keyName(key.code));
            }
        }
        if (command) {
            // Whatever comes next, what the box shows is the value.
            if (takeOver == TakeOver::OnEveryKey)
                box.takeTextOver();
            switch (*command) {
            case InsertCommand::WholePage: return {FieldExit::FetchWholePage, box.typed};
            case InsertCommand::Restore: return {FieldExit::Restore, box.typed};
            case InsertCommand::TechnicalHelp:
                showTechnicalHelpOverForm(st);
                return {FieldExit::FormRedrawn, box.typed};
            case InsertCommand::SettingsCopy: {
                copySettingsToStartFolder(st);
                // The message area is written; the caret goes back into the box.
                const int caretRow = box.screen.cursorRow();
                const int caretColumn = box.screen.cursorColumn();
                reportSettingsExport(st);
                box.screen.moveCursor(caretRow, caretColumn);
                continue;
            }
            }
        }
        if (const std::optional<FieldExit> exit = actOnKey(box, key.code, key.shift)) {
            // Home, Escape, Alt+F4 and the rest take the box's text over as
            // Enter does: a profile saved on the way out holds what was typed.
            if (takeOver == TakeOver::OnEveryKey)
                box.takeTextOver();
            return {*exit, box.typed};
        }
    }
}
