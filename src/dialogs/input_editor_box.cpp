#include "dialogs/input_editor_box.h"

#include <algorithm>
#include <string_view>

#include "core/theme.h"
#include "screen/key_names.h"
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
    box.moveTo(box.first);
    box.screen.write(std::string(box.width, ' '));
    box.moveTo(box.first);
    box.untouched = false;
    box.hiddenLeft.clear();
    box.visible.clear();
    box.hiddenRight.clear();
    box.textLength = 0;
    if (box.isPasswordBox()) {
        box.passwordEntry.clear();
        box.passwordMaskShown = false;
    } else {
        box.text.clear();
    }
}

// The field-letter box always holds exactly one character, the last one
// typed or pasted. Cells of a longer stored value are cleared with it.
void replaceFieldLetter(InputBox& box, char ch)
{
    const int oldEnd = box.visibleEnd();
    box.putCell(box.first, ch);
    for (int column = box.first + 1; column < oldEnd && column <= box.last; ++column)
        box.putCell(column, ' ');
    box.moveTo(box.first);
    box.text = std::string(1, ch);
    box.hiddenLeft.clear();
    box.hiddenRight.clear();
    box.visible = box.text;
    box.textLength = 1;
}

// The password box keeps `passwordEntry` in step with its stars: the cell
// at text position i stands for passwordEntry[i].
void setPasswordCharacter(InputBox& box, int index, char ch)
{
    std::string& entry = box.passwordEntry;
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
    box.hiddenLeft += box.cell(box.first);
    for (int column = box.first + 1; column <= box.last; ++column)
        box.putCell(column - 1, box.cell(column));
    if (!box.visible.empty())
        box.visible.erase(0, 1);
    if (!box.hiddenRight.empty()) {
        const char incoming = box.hiddenRight.front();
        box.putCell(box.last, incoming);
        box.visible += incoming;
        box.hiddenRight.erase(0, 1);
    } else {
        box.putCell(box.last, ' ');
    }
    box.moveTo(box.last);
}

// Brings back the last character hidden on the left.
void scrollRight(InputBox& box)
{
    if (length(box.visible) == box.width)
        box.hiddenRight.insert(0, 1, box.cell(box.last));
    for (int column = box.last; column > box.first; --column)
        box.putCell(column, box.cell(column - 1));
    const char back = box.hiddenLeft.back();
    box.putCell(box.first, back);
    box.visible.insert(0, 1, back);
    if (length(box.visible) > box.width)
        box.visible.resize(box.width);
    box.hiddenLeft.pop_back();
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
    std::string shown;
    for (int column = from; column < to; ++column)
        shown += cell(column);
    return shown;
}

int InputBox::endColumn() const
{
    return textLength - length(hiddenLeft) + first;
}

int InputBox::visibleEnd() const
{
    return endColumn() - length(hiddenRight);
}

int InputBox::textIndex() const
{
    return cursor() - first + length(hiddenLeft);
}

bool InputBox::atLengthLimit() const
{
    // The password box's text never goes into `text`; its limit is on the
    // text it holds.
    if (isPasswordBox())
        return textLength >= static_cast<int>(kTextLimit);
    return text.size() >= kTextLimit;
}

void InputBox::takeTextOver()
{
    if (isPasswordBox()) {
        if (!passwordEntry.empty()) {
            storedPassword = passwordEntry;
            passwordEntry.clear();
        }
        text = storedPassword;
        return;
    }
    text = hiddenLeft + visible + hiddenRight;
}

// ---- Start and cursor -----------------------------------------------------------

void startBox(InputBox& box)
{
    box.hiddenLeft.clear();
    box.hiddenRight.clear();
    box.width = box.last - box.first + 1;
    box.visible = box.text;
    box.screen.setColors(box.theme.fieldText, box.theme.fieldBack);
    box.moveTo(box.first);
    // The field-letter box shares its row with the status message: it is
    // not blanked.
    if (!box.isFieldLetterBox()) {
        box.screen.write(std::string(box.width, ' '));
        box.moveTo(box.first);
    }
    box.textLength = length(box.text);
    if (box.textLength > box.width) {
        box.hiddenRight = box.text.substr(box.width);
        box.visible.resize(box.width);
    }
    if (box.isPasswordBox()) {
        // The stored password is never edited in the box: the box starts
        // without text, and what is typed there is a new password.
        box.hiddenRight.clear();
        box.visible.clear();
        box.textLength = 0;
        box.passwordEntry.clear();
        box.passwordMaskShown = !box.storedPassword.empty();
        if (box.passwordMaskShown)
            box.screen.write(kStoredPasswordMask);
    } else {
        box.screen.write(box.visible);
    }
    box.moveTo(box.first);
    box.untouched = true;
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
    paintCursorCell(box, box.theme.caretText, box.theme.caretBack);
}

void hideCaret(InputBox& box)
{
    paintCursorCell(box, box.theme.fieldText, box.theme.fieldBack);
}

void markFocus(InputBox& box, bool inFocus)
{
    if (!box.theme.focusByShape)
        return;
    // The box's edges lie just outside its cells (left two pixels, right and
    // top and bottom one); this frame goes one pixel further out.
    const auto left = static_cast<float>((box.first - 1) * kCellWidth - 3);
    const auto right = static_cast<float>(box.last * kCellWidth + 1);
    const auto top = static_cast<float>((box.row - 1) * kCellHeight - 2);
    const auto bottom = static_cast<float>(box.row * kCellHeight + 1);
    const Color color = inFocus ? box.theme.caretBack : box.theme.formBack;
    box.screen.drawLine(left, top, right, top, color);
    box.screen.drawLine(left, bottom, right, bottom, color);
    box.screen.drawLine(left, top, left, bottom, color);
    box.screen.drawLine(right, top, right, bottom, color);
}

// ---- Edits ------------------------------------------------------------------------

void typeCharacter(InputBox& box, char ch)
{
    // Control characters never enter a value: a line break would shift
    // every record of the settings file.
    if (static_cast<unsigned char>(ch) < 32)
        return;
    if (!box.isFieldLetterBox() && (box.untouched || box.passwordMaskShown))
        emptyBox(box);
    box.typed = true;
    if (box.atLengthLimit())
        return;
    if (box.isFieldLetterBox()) {
        replaceFieldLetter(box, ch);
        return;
    }

    const int index = box.textIndex();
    // Filler blanks up to the cursor when it stands past the end of the text.
    while (box.cursor() > box.endColumn()) {
        box.visible += ' ';
        ++box.textLength;
    }
    box.putCell(box.cursor(), box.isPasswordBox() ? '*' : ch);
    if (box.cursor() > box.endColumn())
        ++box.textLength;
    if (box.isPasswordBox())
        setPasswordCharacter(box, index, ch);
    box.visible = box.cells(box.first, box.visibleEnd());
    if (box.cursor() > box.last)
        scrollLeft(box);
}

void moveCursorLeft(InputBox& box)
{
    if (box.cursor() > box.first) {
        box.untouched = false;
        box.moveTo(box.cursor() - 1);
    } else if (!box.hiddenLeft.empty()) {
        scrollRight(box);
    }
}

void moveCursorRight(InputBox& box)
{
    if (box.cursor() < box.last) {
        if (!box.isFieldLetterBox()) {
            box.untouched = false;
            box.moveTo(box.cursor() + 1);
        }
        return;
    }
    // In the last column: the text moves instead of the cursor.
    if (!box.hiddenRight.empty() || box.textLength - length(box.hiddenLeft) > box.width - 1)
        scrollLeft(box);
    box.moveTo(box.last);
}

void deleteLeft(InputBox& box)
{
    const int column = box.cursor();
    if (column > box.endColumn()) {
        box.moveTo(column - 1);  // past the end: nothing to delete
        return;
    }
    if (box.isFieldLetterBox())
        return;
    box.untouched = false;
    const int index = box.textIndex();
    if (column > box.first) {
        const int left = column - 1;
        for (int c = left; c < box.last; ++c)
            box.putCell(c, box.cell(c + 1));
        if (length(box.visible) == box.width) {
            box.visible = box.cells(box.first, box.last) + box.hiddenRight.substr(0, 1);
        } else {
            const int shown = std::max(length(box.visible) - 1, 0);
            box.visible = box.cells(box.first, box.first + shown);
        }
        if (!box.hiddenRight.empty()) {
            box.putCell(box.last, box.hiddenRight.front());
            box.hiddenRight.erase(0, 1);
        } else {
            box.putCell(box.last, ' ');
        }
        box.moveTo(left);
    } else if (!box.hiddenLeft.empty()) {
        box.hiddenLeft.pop_back();  // the box on the screen stays as it is
    } else {
        return;
    }
    box.textLength = std::max(box.textLength - 1, 0);
    if (box.isPasswordBox() && index >= 1 && index <= length(box.passwordEntry))
        box.passwordEntry.erase(index - 1, 1);
}

void insertBlank(InputBox& box)
{
    if (box.atLengthLimit() || box.isFieldLetterBox())
        return;
    const int column = box.cursor();
    if (column >= box.endColumn()) {
        if (column < box.last)
            box.moveTo(column + 1);  // at or past the end: nothing to insert
        return;
    }
    const int index = box.textIndex();
    if (box.endColumn() > box.last)
        box.hiddenRight.insert(0, 1, box.cell(box.last));
    if (column < box.last) {
        for (int c = box.visibleEnd(); c > column; --c)
            box.putCell(c, box.cell(c - 1));
    }
    box.putCell(column, ' ');
    ++box.textLength;
    box.moveTo(column);
    box.visible = box.cells(box.first, box.visibleEnd());
    if (box.isPasswordBox())
        box.passwordEntry.insert(std::min(index, length(box.passwordEntry)), 1, ' ');
}

void pasteClipboard(InputBox& box)
{
    if (box.atLengthLimit())
        return;
    // Only the first line: everything from the first control character on
    // is dropped.
    std::string pasted = box.screen.readClipboard();
    const auto control = std::find_if(pasted.begin(), pasted.end(),
                                      [](char ch) { return static_cast<unsigned char>(ch) < 32; });
    pasted.erase(control, pasted.end());

    if (box.isFieldLetterBox()) {
        if (!pasted.empty())
            replaceFieldLetter(box, pasted.front());
        return;
    }
    if (box.untouched || box.passwordMaskShown)
        emptyBox(box);

    const int column = box.cursor();
    const int at = std::min(column - box.first, length(box.visible));
    if (box.isPasswordBox()) {
        const int index = std::min(length(box.hiddenLeft) + at, length(box.passwordEntry));
        box.passwordEntry.insert(index, pasted);
    }
    const std::string shown = box.isPasswordBox() ? std::string(pasted.size(), '*') : pasted;
    box.visible = box.visible.substr(0, at) + shown + box.visible.substr(at);
    if (length(box.visible) > box.width) {
        box.hiddenRight.insert(0, box.visible.substr(box.width));
        box.visible.resize(box.width);
    }

    // The cursor goes behind the pasted text; when that lies past the box,
    // the text moves left instead, as far as it went past.
    int target = column + length(pasted);
    if (target > box.last) {
        const int shift = target - box.last;
        std::string rest = box.visible + box.hiddenRight;
        box.hiddenLeft += rest.substr(0, shift);
        rest.erase(0, std::min<std::size_t>(shift, rest.size()));
        box.visible = rest.substr(0, box.width);
        box.hiddenRight = rest.substr(std::min<std::size_t>(box.width, rest.size()));
        target = box.last;
    }
    box.moveTo(box.first);
    std::string row = box.visible;
    row.resize(box.width, ' ');
    box.screen.write(row);
    box.moveTo(target);

    if (box.isPasswordBox()) {
        box.textLength = length(box.hiddenLeft) + length(box.visible) + length(box.hiddenRight);
    } else {
        box.takeTextOver();
        box.textLength = length(box.text);
    }
}

std::optional<FieldExit> actOnKey(InputBox& box, std::string_view keyCode, bool shift)
{
    switch (keyName(keyCode)) {
    case KeyName::Character: typeCharacter(box, keyCode[0]); return std::nullopt;
    case KeyName::KeypadMinus:
        // A stray press must not replace a value the person did not start on.
        if (!box.untouched && !box.passwordMaskShown && !box.isFieldLetterBox())
            typeCharacter(box, '-');
        return std::nullopt;
    case KeyName::Backspace:
        if (shift)
            insertBlank(box);
        else
            deleteLeft(box);
        return std::nullopt;
    case KeyName::Paste: pasteClipboard(box); return std::nullopt;
    case KeyName::Left: moveCursorLeft(box); return std::nullopt;
    case KeyName::Right: moveCursorRight(box); return std::nullopt;
    case KeyName::Enter: box.takeTextOver(); return FieldExit::Enter;
    // Tab moves on like Down, Shift+Tab back like Up.
    case KeyName::Tab: box.takeTextOver(); return shift ? FieldExit::Up : FieldExit::Down;
    case KeyName::Up: box.takeTextOver(); return FieldExit::Up;
    case KeyName::Down: box.takeTextOver(); return FieldExit::Down;
    case KeyName::Escape: return FieldExit::Escape;
    case KeyName::Close: return FieldExit::Close;
    case KeyName::PageUp: return FieldExit::PageUp;
    case KeyName::PageDown: return FieldExit::PageDown;
    case KeyName::Home: return FieldExit::Home;
    case KeyName::End: return FieldExit::End;
    case KeyName::Delete: return FieldExit::Delete;
    case KeyName::F1: return FieldExit::F1;
    case KeyName::F2: return FieldExit::F2;
    case KeyName::F3: return FieldExit::F3;
    case KeyName::Insert:  // a second Insert means nothing
    // The Insert commands' Ctrl keys are the editor's own business, as Insert.
    case KeyName::CtrlP:
    case KeyName::CtrlZ:
    case KeyName::CtrlT:
    case KeyName::CtrlE:
    case KeyName::Other: return std::nullopt;
    }
    return std::nullopt;
}
