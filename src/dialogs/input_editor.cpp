#include "dialogs/input_editor.h"

#include <filesystem>
#include <string_view>

#include "core/app_state.h"
#include "help/help_pages.h"
#include "platform/files.h"
#include "dialogs/input_editor_box.h"
#include "dialogs/settings_export.h"
#include "screen/text_screen.h"
#include "settings/settings_file.h"

namespace {

constexpr int kPollPause = 3;  // milliseconds between two looks at the key queue
constexpr int32_t kShiftBit = 0x8000;

bool isTwoByteKey(const std::string& key)
{
    return key.size() == 2 && static_cast<unsigned char>(key[0]) == 255;
}

// Waits for a key. Alt+F4 held down counts as the close key even when the
// window sends no key for it; the Shift state is taken at every look.
void readKey(AppState& st)
{
    TextScreen& screen = *st.screen;
    do {
        st.lineBuffer = screen.pollKey();
        screen.pause(kPollPause);
        if (screen.isKeyDown(kScanAlt) && screen.isKeyDown(kScanF4))
            st.lineBuffer = Key::Close;
        st.shiftHeld = screen.isShiftDown() ? kShiftBit : 0;
    } while (st.lineBuffer.empty());
}

std::string waitForSecondKey(TextScreen& screen)
{
    for (;;) {
        std::string key = screen.pollKey();
        if (!key.empty())
            return key;
        screen.pause(kPollPause);
    }
}

// Insert, then F2: the working settings file goes to the folder the program
// was started from; reportSettingsExport says whether it is there.
void copySettingsToStartFolder(AppState& st)
{
    const std::filesystem::path workingCopy = settingsFile(st);
    const std::filesystem::path target = std::filesystem::path(st.startFolder) / kSettingsFileName;
    if (st.startFolder.empty() || isSameFile(workingCopy, target))
        return;
    copyFile(workingCopy, target);
}

void handleOneByteKey(InputBox& box)
{
    AppState& st = box.st;
    if (st.lineBuffer.size() != 1)
        return;
    switch (static_cast<unsigned char>(st.lineBuffer[0])) {
    case 13:  // Enter
        box.takeTextOver();
        break;
    case 27:  // Escape: ends the editor
        break;
    case 9:  // Tab moves on like Down, Shift+Tab back like Up
        st.lineBuffer = st.shiftHeld != 0 ? Key::Up : Key::Down;
        break;
    case 8:
        if (st.shiftHeld != 0)
            insertBlank(box);
        else
            deleteLeft(box);
        break;
    case 22:  // Ctrl+V
        pasteClipboard(box);
        st.lineBuffer.clear();
        break;
    default: typeCharacter(box, st.lineBuffer[0]); break;
    }
}

void handleTwoByteKey(InputBox& box)
{
    AppState& st = box.st;
    if (!isTwoByteKey(st.lineBuffer))
        return;
    switch (st.lineBuffer[1]) {
    case 'K': moveCursorLeft(box); break;
    case 'M': moveCursorRight(box); break;
    case 'H':
    case 'P': box.takeTextOver(); break;
    default: break;  // other keys without a character mean nothing here
    }
}

bool endsEditor(const std::string& key)
{
    if (key == Key::Escape || key == Key::Enter || key == "get" || key == "restore")
        return true;
    return isTwoByteKey(key) &&
           std::string_view("SGOHPIQ;<k").find(key[1]) != std::string_view::npos;
}

}  // namespace

std::string readClipboardText(AppState& st)
{
    return st.screen->readClipboard();
}

void editField(AppState& st, std::string& text, int firstColumn, int lastColumn, int row)
{
    InputBox box{st, *st.screen, text, firstColumn, lastColumn, row};
    startBox(box);
    for (;;) {
        showCaret(box);
        readKey(st);
        hideCaret(box);

        // Insert starts a two-key command; Shift+Insert pastes.
        if (st.lineBuffer == Key::Insert && st.shiftHeld == 0) {
            showCaret(box);
            st.lineBuffer = waitForSecondKey(box.screen);
            hideCaret(box);
            if (st.lineBuffer == Key::Home) {
                st.lineBuffer = "get";
                st.wholeDocumentMode = 1;
            } else if (st.lineBuffer == Key::Delete) {
                // Puts the previous version of the page back.
                st.lineBuffer = "restore";
            } else if (st.lineBuffer == Key::F1) {
                // The help ends on a freshly drawn form with the cursor in
                // the server box: the caller starts the editor there.
                showTechnicalHelp(st);
                st.lineBuffer.clear();
                return;
            } else if (st.lineBuffer == Key::F2) {
                st.lineBuffer.clear();
                copySettingsToStartFolder(st);
                reportSettingsExport(st);
            }
        }
        if (st.lineBuffer == Key::Insert && st.shiftHeld != 0)
            st.lineBuffer = Key::Paste;

        handleOneByteKey(box);
        handleTwoByteKey(box);
        if (endsEditor(st.lineBuffer))
            return;
    }
}
