// The input box of the field editor and the edits made on it. The screen
// cells of the box are the working copy of its visible text; the box keeps
// the parts hidden left and right of it, the text length and the untouched
// flag.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/form_layout.h"
#include "dialogs/input_editor.h"

class TextScreen;
struct Theme;

constexpr std::size_t kTextLimit = 513;

struct InputBox {
    TextScreen& screen;
    const Theme& theme;
    std::string& text;  // the caller's value; changes only when taken over
    // The password as the password box stands for it: what was typed and
    // taken over, else the stored one.
    std::string& storedPassword;
    int first;  // first column
    int last;   // last column
    int row;

    std::string hiddenLeft = {};   // scrolled out on the left
    std::string visible = {};      // what the box shows of the text
    std::string hiddenRight = {};  // beyond the box on the right
    int textLength = 0;
    int width = 0;
    bool untouched = false;          // the first character typed or pasted replaces the text
    std::string passwordEntry = {};  // the password box's typed text behind its stars
    bool typed = false;              // a character was typed into the box
    // The password box shows eight stars for a stored password until the
    // first character is typed or pasted; those stars stand for no text.
    bool passwordMaskShown = false;

    bool isPasswordBox() const { return row == kPasswordRow; }
    bool isFieldLetterBox() const { return row == kFieldLetterRow; }
    int cursor() const;
    void moveTo(int column);
    char cell(int column) const;
    void putCell(int column, char ch);          // leaves the cursor behind the cell
    std::string cells(int from, int to) const;  // columns from .. to - 1
    int endColumn() const;                      // just right of the text's last character
    int visibleEnd() const;                     // just right of the last visible character
    int textIndex() const;                      // position in the whole text of the cursor cell
    bool atLengthLimit() const;
    void takeTextOver();
};

// Paints the box with the start of `text` and makes it untouched.
void startBox(InputBox& box);

// Shows the cursor cell inverted (caret colours) or in the box colours.
void showCaret(InputBox& box);
void hideCaret(InputBox& box);

// High contrast (Theme::focusByShape): a frame one pixel outside the box's
// edges marks the box being edited, so the focus is shown by shape as well;
// `inFocus` false paints it away in the form's background. Elsewhere nothing.
void markFocus(InputBox& box, bool inFocus);

void typeCharacter(InputBox& box, char ch);
void moveCursorLeft(InputBox& box);
void moveCursorRight(InputBox& box);
void deleteLeft(InputBox& box);   // Backspace
void insertBlank(InputBox& box);  // Shift+Backspace
void pasteClipboard(InputBox& box);

// Acts on one key (Shift held or not) in the box: edits, or gives how the
// editor ends. Insert is the editor's own business and means nothing here.
std::optional<FieldExit> actOnKey(InputBox& box, std::string_view keyCode, bool shift);
