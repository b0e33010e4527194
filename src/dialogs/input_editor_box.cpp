#include "dialogs/input_editor_box.h"

#include <algorithm>
#include <string_view>

#include "core/app_state.h"
#include "dialogs/input_editor.h"
#include "screen/text_screen.h"

namespace {

int length(const std::string& s)
{
    return static_cast<int>(s.size());
}

const std::string kStoredPasswordMask = "********";

// Blanks the box and forgets its text: the first character typed or pasted
// into an untouched box replaces what it showed.
void emptyBox(InputBox& box)
{
    AppState& st = box.st;
    box.moveTo(box.first);
    box.screen.write(std::string(st.inputWidth, ' '));
    box.moveTo(box.first);
    st.inputFresh = 0;
    st.inputHiddenLeft.clear();
    st.inputVisible.clear();
    st.inputHiddenRight.clear();
    st.inputLength = 0;
    if (box.isPasswordBox()) {
        st.passwordEntry.clear();
        box.passwordMaskShown = false;
    } else {
        box.text.clear();
    }
}

// The field-letter box always holds exactly one character, the last one
// typed or pasted. Cells of a longer stored value are cleared with it.
void replaceFieldLetter(InputBox& box, char ch)
{
    AppState& st = box.st;
    const int oldEnd = box.visibleEnd();
    box.putCell(box.first, ch);
    for (int column = box.first + 1; column < oldEnd && column <= box.last; ++column)
        box.putCell(column, ' ');
    box.moveTo(box.first);
    box.text = std::string(1, ch);
    st.inputHiddenLeft.clear();
    st.inputHiddenRight.clear();
    st.inputVisible = box.text;
    st.inputLength = 1;
}

// The password box keeps `passwordEntry` in step with its stars: the cell
// at text position i stands for passwordEntry[i].
void setPasswordCharacter(AppState& st, int index, char ch)
{
    std::string& entry = st.passwordEntry;
    if (index < length(entry)) {
        entry[index] = ch;
        return;
    }
    entry.resize(index, ' ');
    entry += ch;
}

// Moves the box's contents one cell to the left; the last cell gets the
// next hidden character, or a blank when none is hidden on the right.
void scrollLeft(InputBox& box)
{
    AppState& st = box.st;
    st.inputHiddenLeft += box.cell(box.first);
    for (int column = box.first + 1; column <= box.last; ++column)
        box.putCell(column - 1, box.cell(column));
    if (!st.inputVisible.empty())
        st.inputVisible.erase(0, 1);
    if (!st.inputHiddenRight.empty()) {
        const char incoming = st.inputHiddenRight.front();
        box.putCell(box.last, incoming);
        st.inputVisible += incoming;
        st.inputHiddenRight.erase(0, 1);
    } else {
        box.putCell(box.last, ' ');
    }
    box.moveTo(box.last);
}

// Brings back the last character hidden on the left.
void scrollRight(InputBox& box)
{
    AppState& st = box.st;
    if (length(st.inputVisible) == st.inputWidth)
        st.inputHiddenRight.insert(0, 1, box.cell(box.last));
    for (int column = box.last; column > box.first; --column)
        box.putCell(column, box.cell(column - 1));
    const char back = st.inputHiddenLeft.back();
    box.putCell(box.first, back);
    st.inputVisible.insert(0, 1, back);
    if (length(st.inputVisible) > st.inputWidth)
        st.inputVisible.resize(st.inputWidth);
    st.inputHiddenLeft.pop_back();
    box.moveTo(box.first);
}

}  // namespace

// ---- The box ------------------------------------------------------------------

int InputBox::cursor() const
{
    return screen.cursorColumn();
}

void InputBox::moveTo(int column)
{
    screen.moveCursor(row, column);
}

char InputBox::cell(int column) const
{
    return static_cast<char>(screen.charAt(row, column));
}

void InputBox::putCell(int column, char ch)
{
    moveTo(column);
    screen.write(std::string_view(&ch, 1));
}

std::string InputBox::cells(int from, int to) const
{
    std::string text;
    for (int column = from; column < to; ++column)
        text += cell(column);
    return text;
}

int InputBox::endColumn() const
{
    return st.inputLength - length(st.inputHiddenLeft) + first;
}

int InputBox::visibleEnd() const
{
    return endColumn() - length(st.inputHiddenRight);
}

int InputBox::textIndex() const
{
    return cursor() - first + length(st.inputHiddenLeft);
}

bool InputBox::atLengthLimit() const
{
    // The password box's text never goes into `text`; its limit is on the
    // text it holds.
    if (isPasswordBox())
        return st.inputLength >= static_cast<int>(kTextLimit);
    return text.size() >= kTextLimit;
}

void InputBox::takeTextOver()
{
    if (isPasswordBox()) {
        if (!st.passwordEntry.empty()) {
            st.passwordClear = st.passwordEntry;
            st.passwordEntry.clear();
        }
        text = st.passwordClear;
        return;
    }
    text = st.inputHiddenLeft + st.inputVisible + st.inputHiddenRight;
}

// ---- Start and cursor -----------------------------------------------------------

void startBox(InputBox& box)
{
    AppState& st = box.st;
    st.inputHiddenLeft.clear();
    st.inputHiddenRight.clear();
    st.inputWidth = box.last - box.first + 1;
    st.inputVisible = box.text;
    box.screen.setColors(st.colorFieldText, st.colorFieldBack);
    box.moveTo(box.first);
    // The field-letter box shares its row with the status message: it is
    // not blanked.
    if (!box.isFieldLetterBox()) {
        box.screen.write(std::string(st.inputWidth, ' '));
        box.moveTo(box.first);
    }
    st.inputLength = length(box.text);
    if (st.inputLength > st.inputWidth) {
        st.inputHiddenRight = box.text.substr(st.inputWidth);
        st.inputVisible.resize(st.inputWidth);
    }
    if (box.isPasswordBox()) {
        // The stored password is never edited in the box: the box starts
        // without text, and what is typed there is a new password.
        st.inputHiddenRight.clear();
        st.inputVisible.clear();
        st.inputLength = 0;
        st.passwordEntry.clear();
        box.passwordMaskShown = !st.passwordClear.empty();
        if (box.passwordMaskShown)
            box.screen.write(kStoredPasswordMask);
    } else {
        box.screen.write(st.inputVisible);
    }
    box.moveTo(box.first);
    st.inputFresh = 1;
}

static void paintCursorCell(InputBox& box, Color foreground, Color background)
{
    const int column = box.cursor();
    box.screen.setColors(foreground, background);
    box.putCell(column, box.cell(column));
    box.moveTo(column);
}

void showCaret(InputBox& box)
{
    paintCursorCell(box, box.st.colorCaretText, box.st.colorCaretBack);
}

void hideCaret(InputBox& box)
{
    paintCursorCell(box, box.st.colorFieldText, box.st.colorFieldBack);
}

// ---- Edits ------------------------------------------------------------------------

void typeCharacter(InputBox& box, char ch)
{
    AppState& st = box.st;
    // Control characters never enter a value: a line break would shift
    // every record of the settings file.
    if (static_cast<unsigned char>(ch) < 32)
        return;
    if (!box.isFieldLetterBox() && (st.inputFresh == 1 || box.passwordMaskShown))
        emptyBox(box);
    st.profileEdited = 1;
    if (box.atLengthLimit())
        return;
    if (box.isFieldLetterBox()) {
        replaceFieldLetter(box, ch);
        return;
    }

    const int index = box.textIndex();
    // Filler blanks up to the cursor when it stands past the end of the text.
    while (box.cursor() > box.endColumn()) {
        st.inputVisible += ' ';
        ++st.inputLength;
    }
    box.putCell(box.cursor(), box.isPasswordBox() ? '*' : ch);
    if (box.cursor() > box.endColumn())
        ++st.inputLength;
    if (box.isPasswordBox())
        setPasswordCharacter(st, index, ch);
    st.inputVisible = box.cells(box.first, box.visibleEnd());
    if (box.cursor() > box.last)
        scrollLeft(box);
}

void moveCursorLeft(InputBox& box)
{
    AppState& st = box.st;
    if (box.cursor() > box.first) {
        st.inputFresh = 0;
        box.moveTo(box.cursor() - 1);
    } else if (!st.inputHiddenLeft.empty()) {
        scrollRight(box);
    }
}

void moveCursorRight(InputBox& box)
{
    AppState& st = box.st;
    if (box.cursor() < box.last) {
        if (!box.isFieldLetterBox()) {
            st.inputFresh = 0;
            box.moveTo(box.cursor() + 1);
        }
        return;
    }
    // In the last column: the text moves instead of the cursor.
    if (!st.inputHiddenRight.empty() ||
        st.inputLength - length(st.inputHiddenLeft) > st.inputWidth - 1)
        scrollLeft(box);
    box.moveTo(box.last);
}

void deleteLeft(InputBox& box)
{
    AppState& st = box.st;
    const int column = box.cursor();
    if (column > box.endColumn()) {
        box.moveTo(column - 1);  // past the end: nothing to delete
        return;
    }
    if (box.isFieldLetterBox())
        return;
    st.inputFresh = 0;
    const int index = box.textIndex();
    if (column > box.first) {
        st.inputColumn = column - 1;
        for (int c = st.inputColumn; c < box.last; ++c)
            box.putCell(c, box.cell(c + 1));
        if (length(st.inputVisible) == st.inputWidth) {
            st.inputVisible = box.cells(box.first, box.last) + st.inputHiddenRight.substr(0, 1);
        } else {
            const int shown = std::max(length(st.inputVisible) - 1, 0);
            st.inputVisible = box.cells(box.first, box.first + shown);
        }
        if (!st.inputHiddenRight.empty()) {
            box.putCell(box.last, st.inputHiddenRight.front());
            st.inputHiddenRight.erase(0, 1);
        } else {
            box.putCell(box.last, ' ');
        }
        box.moveTo(st.inputColumn);
    } else if (!st.inputHiddenLeft.empty()) {
        st.inputHiddenLeft.pop_back();  // the box on the screen stays as it is
    } else {
        return;
    }
    st.inputLength = std::max(st.inputLength - 1, 0);
    if (box.isPasswordBox() && index >= 1 && index <= length(st.passwordEntry))
        st.passwordEntry.erase(index - 1, 1);
}

void insertBlank(InputBox& box)
{
    AppState& st = box.st;
    if (box.atLengthLimit() || box.isFieldLetterBox())
        return;
    const int column = box.cursor();
    if (column >= box.endColumn()) {
        if (column < box.last)
            box.moveTo(column + 1);  // at or past the end: nothing to insert
        return;
    }
    const int index = box.textIndex();
    st.inputColumn = column;
    if (box.endColumn() > box.last)
        st.inputHiddenRight.insert(0, 1, box.cell(box.last));
    if (st.inputColumn < box.last) {
        for (int c = box.visibleEnd(); c > st.inputColumn; --c)
            box.putCell(c, box.cell(c - 1));
    }
    box.putCell(st.inputColumn, ' ');
    ++st.inputLength;
    box.moveTo(st.inputColumn);
    st.inputVisible = box.cells(box.first, box.visibleEnd());
    if (box.isPasswordBox())
        st.passwordEntry.insert(std::min(index, length(st.passwordEntry)), 1, ' ');
}

void pasteClipboard(InputBox& box)
{
    AppState& st = box.st;
    if (box.atLengthLimit())
        return;
    // Only the first line: everything from the first control character on
    // is dropped.
    std::string pasted = readClipboardText(st);
    const auto control = std::find_if(pasted.begin(), pasted.end(),
                                      [](char ch) { return static_cast<unsigned char>(ch) < 32; });
    pasted.erase(control, pasted.end());

    if (box.isFieldLetterBox()) {
        if (!pasted.empty())
            replaceFieldLetter(box, pasted.front());
        return;
    }
    if (st.inputFresh == 1 || box.passwordMaskShown)
        emptyBox(box);

    const int column = box.cursor();
    const int at = std::min(column - box.first, length(st.inputVisible));
    if (box.isPasswordBox()) {
        const int index = std::min(length(st.inputHiddenLeft) + at, length(st.passwordEntry));
        st.passwordEntry.insert(index, pasted);
    }
    const std::string shown = box.isPasswordBox() ? std::string(pasted.size(), '*') : pasted;
    st.inputVisible = st.inputVisible.substr(0, at) + shown + st.inputVisible.substr(at);
    if (length(st.inputVisible) > st.inputWidth) {
        st.inputHiddenRight.insert(0, st.inputVisible.substr(st.inputWidth));
        st.inputVisible.resize(st.inputWidth);
    }

    // The cursor goes behind the pasted text; when that lies past the box,
    // the text moves left instead, as far as it went past.
    int target = column + length(pasted);
    if (target > box.last) {
        const int shift = target - box.last;
        std::string rest = st.inputVisible + st.inputHiddenRight;
        st.inputHiddenLeft += rest.substr(0, shift);
        rest.erase(0, std::min<std::size_t>(shift, rest.size()));
        st.inputVisible = rest.substr(0, st.inputWidth);
        st.inputHiddenRight = rest.substr(std::min<std::size_t>(st.inputWidth, rest.size()));
        target = box.last;
    }
    box.moveTo(box.first);
    std::string row = st.inputVisible;
    row.resize(st.inputWidth, ' ');
    box.screen.write(row);
    box.moveTo(target);

    if (box.isPasswordBox()) {
        st.inputLength =
            length(st.inputHiddenLeft) + length(st.inputVisible) + length(st.inputHiddenRight);
    } else {
        box.takeTextOver();
        st.inputLength = length(box.text);
    }
}
