// The input box of the field editor and the edits made on it. The screen
// cells of the box are the working copy of its visible text; the parts
// hidden left and right of it, the text length and the untouched flag live
// in AppState.
#pragma once

#include <string>

struct AppState;
class TextScreen;

constexpr int kPasswordRow = 7;
constexpr int kFieldLetterRow = 11;
constexpr std::size_t kTextLimit = 513;

struct InputBox {
    AppState& st;
    TextScreen& screen;
    std::string& text;  // the caller's value; changes only when taken over
    int first;          // first column
    int last;           // last column
    int row;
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

void typeCharacter(InputBox& box, char ch);
void moveCursorLeft(InputBox& box);
void moveCursorRight(InputBox& box);
void deleteLeft(InputBox& box);   // Backspace
void insertBlank(InputBox& box);  // Shift+Backspace
void pasteClipboard(InputBox& box);
