// The field input editor fed random key sequences, Shift and Alt+F4 states
// and clipboard texts, in every kind of box (form boxes, password box,
// field-letter box, editor line). The whole editor: after every key the
// cursor stays in its box; after every return no value holds a control
// character. The box's edits alone: after every key the box shows the
// visible part of the text.

#include <cstdint>
#include <string>

#include "core/app_state.h"
#include "fuzz_support.h"
#include "screen/color_schemes.h"
#include "dialogs/input_editor.h"
#include "dialogs/input_editor_box.h"
#include "screen/text_screen.h"

namespace {

struct Box {
    int first;
    int last;
    int row;
};
constexpr Box kBoxes[] = {{21, 68, 3}, {21, 68, 5},  {21, 68, 7},
                          {21, 68, 9}, {21, 68, 11}, {13, 68, 20}};

// Two-byte keys by their scan-code letter: arrows, Home, End, Page Up/Down,
// Insert, Delete, F1, F2, the close button, and one without a meaning.
constexpr char kScanLetters[] = "HPKMGOIQRS;<k#";

bool holdsControlCharacter(const std::string& text)
{
    for (char ch : text)
        if (static_cast<unsigned char>(ch) < 32)
            return true;
    return false;
}

std::string withoutControlCharacters(std::string text)
{
    std::string kept;
    for (char ch : text)
        if (static_cast<unsigned char>(ch) >= 32)
            kept += ch;
    return kept;
}

std::string nextKey(FuzzInput& input, TextScreen& screen, bool afterInsert)
{
    const uint8_t kind = input.byte();
    const uint8_t value = input.byte();
    switch (kind % 8) {
    case 0:
    case 1:
    case 2:
        // Any byte, control ones too; but Ctrl+T, like Insert then F1 below,
        // opens the technical help, a screen of its own.
        return std::string(1, static_cast<char>(value == 20 ? 21 : value));
    case 3: {
        char letter = kScanLetters[value % (sizeof kScanLetters - 1)];
        // Insert then F1 opens the technical help, a screen of its own.
        if (afterInsert && letter == ';')
            letter = '<';
        return std::string("\xFF") + letter;
    }
    case 4: screen.setShiftDown(value & 1); return Key::Left;
    case 5:
        screen.setKeyDown(kScanAlt, value & 1);
        screen.setKeyDown(kScanF4, value & 2);
        return Key::Right;
    case 6: return Key::Insert;
    default: return value & 1 ? Key::Paste : Key::Backspace;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const Box box = kBoxes[input.byte() % std::size(kBoxes)];

    TextScreen& screen = freshScreen();
    AppState st;
    st.screen = &screen;
    st.colorScheme = 1;
    applyColorScheme(st);
    // The caller's values come from the settings file, which holds no
    // control characters when the program wrote it.
    std::string text = withoutControlCharacters(input.text(600));
    st.passwordClear = withoutControlCharacters(input.text(40));
    const std::string clipboard = input.text(120);
    screen.setClipboardReader([clipboard] { return clipboard; });

    bool done = false;
    bool lastWasInsert = false;
    setPauseHook([&] {
        FUZZ_CHECK(screen.cursorRow() == box.row, "cursor left the box's row");
        FUZZ_CHECK(screen.cursorColumn() >= box.first && screen.cursorColumn() <= box.last,
                   "cursor left the box: column " + std::to_string(screen.cursorColumn()));
        if (input.empty()) {
            done = true;
            screen.queueKey(Key::Escape);
            return;
        }
        const std::string key = nextKey(input, screen, lastWasInsert);
        lastWasInsert = key == Key::Insert;
        screen.queueKey(key);
    });

    const FuzzInput keys = input;  // the same keys again for the box alone
    const std::string textBefore = text;
    while (!done) {
        editField(st, text, box.first, box.last, box.row);
        FUZZ_CHECK(!holdsControlCharacter(text), "a control character in the value");
        FUZZ_CHECK(!holdsControlCharacter(st.passwordClear), "a control character in the password");
    }
    setPauseHook(nullptr);

    FuzzInput again = keys;
    std::string boxText = textBefore;
    InputBox edited{screen, st.theme, boxText, st.passwordClear, box.first, box.last, box.row};
    startBox(edited);
    bool afterInsert = false;
    while (!again.empty()) {
        const std::string key = nextKey(again, screen, afterInsert);
        afterInsert = key == Key::Insert;
        actOnKey(edited, key, screen.isShiftDown());
        FUZZ_CHECK(screen.cursorRow() == box.row, "cursor left the box's row");
        FUZZ_CHECK(!holdsControlCharacter(edited.passwordEntry), "a control character typed");
        FUZZ_CHECK(edited.visible.size() <= static_cast<std::size_t>(edited.width),
                   "more visible than the box holds");
        if (box.row != 7) {
            std::string shown;
            for (std::size_t i = 0; i < edited.visible.size(); ++i)
                shown += static_cast<char>(screen.charAt(box.row, box.first + static_cast<int>(i)));
            FUZZ_CHECK(shown == edited.visible, "the box does not show the visible text");
        }
    }
    return 0;
}
