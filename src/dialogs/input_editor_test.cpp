/*
 * Drives the field editor on a headless screen and checks what a run of keys leaves behind: the
 * caller's string, the cells of the box, the cursor and the way the editor ended. Keys are mostly
 * queued before editField is called, so the call works through them and returns at an ending key
 * with nobody at the keyboard. One large table covers overtyping, scrolling, pasting, the length
 * limit and the two special boxes, in the mode where every ending key takes the text over. The
 * tests after it leave that argument out and check the default mode, painting, held keys and
 * commands. Runs within one test share `st` and `screen`, so state left by one run can reach the
 * next.
 */
#include "dialogs/input_editor.h"
#include "dialogs/settings_copy_memory.h"
#include "platform/folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/app_state.h"
#include "test_support/headless_screen.h"
#include "test_support/test_folder.h"
#include "screen/color_schemes.h"
#include "screen/form.h"
#include "screen/text_screen.h"

namespace {

using Keys = std::vector<std::string>;

// Each character of `text` as one typed key.
Keys typed(const std::string& text)
{
    // A key is a string, because special keys take more than one byte. The pair (1, ch) builds a
    // string of exactly one byte, so typed("caf\x82") gives four keys, the last one the single
    // byte 0x82.
    Keys keys;
    for (char ch : text)
        keys.emplace_back(1, ch);
    return keys;
}

// Gives `count` copies of one key, used mainly to walk the cursor: from column 21,
// repeated(Key::Right, 47) reaches column 68, the last one of the usual box.
Keys repeated(const std::string& key, int count)
{
    return Keys(count, key);
}

// Joins key sequences so that a case reads in typing order. The left operand is taken by value and
// extended, so the caller's sequence stays as it was and sums can be chained.
Keys operator+(Keys a, const Keys& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Builds a text longer than the usual box of 48 columns. The letters run A to Z, again A to Z,
// then A to H, so neighbouring characters differ and a view scrolled one column too far or too
// little does not compare equal.
std::string sixty()
{
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += static_cast<char>('A' + i % 26);
    return text;
}

// Gives the tests a form that is already drawn, plus helpers to feed keys and read a box back.
// `start` is a folder of its own, apart from `temp`, so a copy from one to the other can be
// observed.
struct EditorTest : HeadlessScreenTest {
    TestFolder start;

    void SetUp() override
    {
        // The scheme number has to be set before applyColorScheme, and the colours applied before
        // drawForm, or the form would be drawn without the scheme chosen here.
        st.colorScheme = 1;
        st.startFolder = start.path().string();
        applyColorScheme(st);
        drawForm(st);
    }

    // Appends to what is already queued, so several calls in a row make one continuous sequence
    // for the next editField.
    void queue(const Keys& keys)
    {
        for (const std::string& key : keys)
            screen.queueKey(key);
    }

    // The box's cells from column 21 on, trailing blanks dropped.
    std::string boxText(int row, int last = 68)
    {
        // Reading begins at column 21 whatever box is being tested; a box that starts elsewhere
        // has to be read with charAt. A smaller `last` lets a test stop at text standing beside
        // the box.
        std::string text;
        for (int column = 21; column <= last; ++column)
            text += static_cast<char>(screen.charAt(row, column));
        // For a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the result
        // is the empty string. Blanks at the end of the text itself are lost here too, which is
        // why the value is compared separately.
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
};

// One row of the table: the input, then the results expected from it. The constructor takes what
// every case needs; Shift, clipboard and password keep their defaults unless one of the with...
// functions sets them.
struct EditCase {
    const char* name;
    int row;
    std::string start;
    // The last key must end the editor and no earlier one may, because the loop expects an empty
    // queue after the call.
    Keys keys;           // queued before the editor starts; the last one ends it
    std::string text;    // the value afterwards
    // Differs from `text` when part of the value is scrolled out, and in the password box, where
    // stars stand for the characters.
    std::string box;     // what the box shows, trailing blanks dropped
    // Counted in screen columns, not text positions. With nothing scrolled out it is 21 plus the
    // position: "abc", five times Right and "x" write position 5 at column 26 and leave the cursor
    // at 27.
    int cursor;          // cursor column afterwards
    FieldExit exit;      // how the editor ended
    bool shift = false;  // Shift held for the whole sequence
    std::string clipboard;
    // Left unset, the password is not compared at all; an empty string would instead demand an
    // empty password.
    std::optional<std::string> passwordClear;  // row 7: the password afterwards

    EditCase(const char* caseName, int boxRow, std::string startText, Keys pressed,
             std::string textAfter, std::string boxAfter, int cursorAfter, FieldExit exitAfter)
        : name(caseName), row(boxRow), start(std::move(startText)), keys(std::move(pressed)),
          text(std::move(textAfter)), box(std::move(boxAfter)), cursor(cursorAfter), exit(exitAfter)
    {}
    // Returns a changed copy, as the other with... functions do, so calls can be chained on a
    // temporary while the table is being built.
    EditCase withShift() const
    {
        EditCase c = *this;
        c.shift = true;
        return c;
    }
    EditCase withClipboard(std::string clipboardText) const
    {
        EditCase c = *this;
        c.clipboard = std::move(clipboardText);
        return c;
    }
    EditCase withPassword(std::string password) const
    {
        EditCase c = *this;
        c.passwordClear = std::move(password);
        return c;
    }
};

}  // namespace

TEST_F(EditorTest, KeySequences)
{
    // Twelve characters more than the box's 48 columns hold. Right 47 times reaches column 68, 12
    // more scroll the hidden rest in, and one more brings a blank under the cursor; further ones
    // change nothing, so the box shows s60 from position 13.
    const std::string s60 = sixty();
    // Fills columns 21 to 68 exactly. Typing over its last character scrolls by one to give the
    // cursor a blank cell: positions 1 to 46 and the new character remain visible, 47 in all, with
    // the cursor still at column 68.
    const std::string s48 = s60.substr(0, 48);
    // As long as kTextLimit allows. At this length even an overtype that would not lengthen the
    // text is dropped, and the cursor stays at 22; deleting still works, and so does replacing the
    // text of an untouched box.
    const std::string s513(513, 'm');
    // The rows choose the kind of box: 3 is a plain one, 7 the password, 11 the field letter.
    // Scrolling results follow from the cursor's text position. Pasting 10 characters after 40
    // puts it at position 50; at column 68, 47 cells lie to its left, so 3 characters are hidden
    // and the box shows s48 from position 3 plus the paste. For Backspace at the left edge, 50
    // times Right hides 3 characters, 47 times Left returns to column 21, and the key removes
    // position 2, the nearest hidden one.
    const EditCase cases[] = {
        // Overtype, and the untouched box.
        EditCase("first key replaces", 3, "abcdef", typed("x") + Keys{Key::Enter}, "x", "x", 22,
                 FieldExit::Enter),
        EditCase("overtype after Right", 3, "abcdef",
                 Keys{Key::Right} + typed("x") + Keys{Key::Enter}, "axcdef", "axcdef", 23,
                 FieldExit::Enter),
        EditCase("filler blanks", 3, "abc", repeated(Key::Right, 5) + typed("x") + Keys{Key::Enter},
                 "abc  x", "abc  x", 27, FieldExit::Enter),
        EditCase("non-ASCII byte is a character", 3, "", typed("caf\x82") + Keys{Key::Enter},
                 "caf\x82", "caf\x82", 25, FieldExit::Enter),
        EditCase("control byte is never typed", 3, "abc", Keys{"\x01", "\x0A"} + Keys{Key::Enter},
                 "abc", "abc", 21, FieldExit::Enter),
        EditCase("control byte after text", 3, "", typed("ab") + Keys{"\x1F", "\x0A", Key::Enter},
                 "ab", "ab", 23, FieldExit::Enter),

        // Backspace and Shift+Backspace.
        EditCase("Shift+Backspace inserts a blank", 3, "abcdef",
                 repeated(Key::Right, 2) + Keys{Key::Backspace, Key::Enter}, "ab cdef", "ab cdef",
                 23, FieldExit::Enter)
            .withShift(),
        EditCase("Backspace deletes left", 3, "ab cdef",
                 repeated(Key::Right, 2) + Keys{Key::Backspace, Key::Enter}, "a cdef", "a cdef", 22,
                 FieldExit::Enter),
        EditCase("Backspace just past the end", 3, "abcdef",
                 repeated(Key::Right, 6) + Keys{Key::Backspace, Key::Enter}, "abcde", "abcde", 26,
                 FieldExit::Enter),
        EditCase("Backspace further past the end moves", 3, "abcdef",
                 repeated(Key::Right, 8) + Keys{Key::Backspace, Key::Enter}, "abcdef", "abcdef", 28,
                 FieldExit::Enter),
        EditCase("Shift+Backspace past the end moves", 3, "abc",
                 repeated(Key::Right, 3) + Keys{Key::Backspace, Key::Enter}, "abc", "abc", 25,
                 FieldExit::Enter)
            .withShift(),

        // Sideways scrolling.
        EditCase("Right scrolls the rest in, then one blank", 3, s60,
                 repeated(Key::Right, 47 + 12 + 1 + 3) + Keys{Key::Escape}, s60, s60.substr(13), 68,
                 FieldExit::Escape),
        EditCase("Left scrolls back; the text is kept", 3, s60,
                 repeated(Key::Right, 60) + repeated(Key::Left, 60) + Keys{Key::Enter}, s60, s48,
                 21, FieldExit::Enter),
        EditCase("typing in the last column of a full box", 3, s48,
                 repeated(Key::Right, 47) + typed("x") + Keys{Key::Enter}, s48.substr(0, 47) + "x",
                 s48.substr(1, 46) + "x", 68, FieldExit::Enter),
        EditCase("appending beyond the box", 3, s48.substr(0, 47),
                 repeated(Key::Right, 47) + typed("xy") + Keys{Key::Enter},
                 s48.substr(0, 47) + "xy", s48.substr(2, 45) + "xy", 68, FieldExit::Enter),
        EditCase("Backspace at the left edge drops a hidden character", 3, s60,
                 repeated(Key::Right, 50) + repeated(Key::Left, 47) +
                     Keys{Key::Backspace, Key::Enter},
                 s60.substr(0, 2) + s60.substr(3), s60.substr(3, 48), 21, FieldExit::Enter),

        // Paste.
        EditCase("paste inserts the first line and takes it over", 3, "abcdef",
                 repeated(Key::Right, 2) + Keys{Key::Paste, Key::Escape}, "abhellocdef",
                 "abhellocdef", 28, FieldExit::Escape)
            .withClipboard("hello\r\nworld"),
        EditCase("paste into an untouched box replaces it", 3, "abcdef",
                 Keys{Key::Paste, Key::Escape}, "hello", "hello", 26, FieldExit::Escape)
            .withClipboard("hello\tworld"),
        EditCase("clipboard starting with a line break", 3, "abcdef", Keys{Key::Paste, Key::Escape},
                 "", "", 21, FieldExit::Escape)
            .withClipboard("\nhello"),
        EditCase("Shift+Insert pastes", 3, "abc", Keys{Key::Right, Key::Insert, Key::Escape},
                 "aZZbc", "aZZbc", 24, FieldExit::Escape)
            .withShift()
            .withClipboard("ZZ"),
        EditCase("paste beyond the box scrolls", 3, s48.substr(0, 40),
                 repeated(Key::Right, 40) + Keys{Key::Paste, Key::Enter},
                 s48.substr(0, 40) + "0123456789", s48.substr(3, 37) + "0123456789", 68,
                 FieldExit::Enter)
            .withClipboard("0123456789"),

        // Ending keys: every one takes the box's text over.
        EditCase("Tab takes over and means Down", 3, "abc", typed("x") + Keys{Key::Tab}, "x", "x",
                 22, FieldExit::Down),
        EditCase("Shift+Tab takes over and means Up", 3, "abc", typed("x") + Keys{Key::Tab}, "x",
                 "x", 22, FieldExit::Up)
            .withShift(),
        EditCase("Home takes over", 3, "abc", Keys{Key::Right} + typed("x") + Keys{Key::Home},
                 "axc", "axc", 23, FieldExit::Home),
        EditCase("Page Down takes over", 3, "abc",
                 Keys{Key::Right} + typed("x") + Keys{Key::PageDown}, "axc", "axc", 23,
                 FieldExit::PageDown),
        EditCase("Escape takes over", 3, "abc", typed("x") + Keys{Key::Escape}, "x", "x", 22,
                 FieldExit::Escape),
        EditCase("Insert then Delete takes over", 3, "abc",
                 typed("x") + Keys{Key::Insert, Key::Delete}, "x", "x", 22, FieldExit::Restore),

        // The keypad's minus: nothing in an untouched box, a minus in one being edited.
        EditCase("keypad minus leaves an untouched box", 3, "abc",
                 Keys{Key::KeypadMinus, Key::Enter}, "abc", "abc", 21, FieldExit::Enter),
        EditCase("keypad minus types once the box is edited", 3, "abc",
                 Keys{Key::Right, Key::KeypadMinus, Key::Enter}, "a-c", "a-c", 23,
                 FieldExit::Enter),
        EditCase("close button", 3, "abc", Keys{Key::Close}, "abc", "abc", 21, FieldExit::Close),
        EditCase("other two-byte keys are ignored", 3, "abc",
                 Keys{"\xFF@", "\xFF\x44", Key::Delete}, "abc", "abc", 21, FieldExit::Delete),

        // Insert prefix.
        EditCase("Insert then Home", 3, "abc", Keys{Key::Insert, Key::Home}, "abc", "abc", 21,
                 FieldExit::FetchWholePage),
        EditCase("Insert then a types a", 3, "abc",
                 Keys{Key::Insert} + typed("a") + Keys{Key::Enter}, "a", "a", 22, FieldExit::Enter),
        EditCase("Insert then Insert does nothing", 3, "abc",
                 Keys{Key::Insert, Key::Insert, Key::Enter}, "abc", "abc", 21, FieldExit::Enter),

        // The length limit is on the value as last taken over.
        EditCase("limit: typing dropped", 3, s513, Keys{Key::Right} + typed("x") + Keys{Key::Enter},
                 s513, std::string(48, 'm'), 22, FieldExit::Enter),
        EditCase("limit: paste dropped", 3, s513, Keys{Key::Right, Key::Paste, Key::Enter}, s513,
                 std::string(48, 'm'), 22, FieldExit::Enter)
            .withClipboard("pp"),
        EditCase("limit: Shift+Backspace dropped", 3, s513,
                 Keys{Key::Right, Key::Backspace, Key::Enter}, s513, std::string(48, 'm'), 22,
                 FieldExit::Enter)
            .withShift(),
        EditCase("limit: Backspace still deletes", 3, s513,
                 Keys{Key::Right, Key::Backspace, Key::Enter}, std::string(512, 'm'),
                 std::string(48, 'm'), 21, FieldExit::Enter),
        EditCase("limit: untouched box still replaced", 3, s513, typed("xy") + Keys{Key::Enter},
                 "xy", "xy", 23, FieldExit::Enter),

        // Field-letter box: one letter, no cursor movement, not blanked.
        EditCase("field letter: last typed wins", 11, "a", typed("bc") + Keys{Key::Escape}, "c",
                 "c", 21, FieldExit::Escape),
        EditCase("field letter: keys that do nothing", 11, "a",
                 Keys{Key::Backspace, Key::Left, Key::Right, Key::Enter}, "a", "a", 21,
                 FieldExit::Enter),
        EditCase("field letter: Shift+Backspace does nothing", 11, "a",
                 Keys{Key::Backspace, Key::Enter}, "a", "a", 21, FieldExit::Enter)
            .withShift(),
        EditCase("field letter: paste takes the first character", 11, "a",
                 Keys{Key::Paste, Key::Escape}, "x", "x", 21, FieldExit::Escape)
            .withClipboard("xyz"),
        EditCase("field letter: a longer stored value is replaced whole", 11, "abc",
                 typed("x") + Keys{Key::Enter}, "x", "x", 21, FieldExit::Enter),

        // Password box: stars on the screen, the characters in passwordEntry.
        EditCase("password: Enter without typing keeps it", 7, "secret", Keys{Key::Enter}, "secret",
                 "********", 21, FieldExit::Enter)
            .withPassword("secret"),
        EditCase("password: typed characters replace it", 7, "secret",
                 typed("abc") + Keys{Key::Enter}, "abc", "***", 24, FieldExit::Enter)
            .withPassword("abc"),
        EditCase("password: Backspace corrects a typo", 7, "secret",
                 typed("abd") + Keys{Key::Backspace} + typed("c") + Keys{Key::Enter}, "abc", "***",
                 24, FieldExit::Enter)
            .withPassword("abc"),
        EditCase("password: typing over a star replaces it", 7, "secret",
                 typed("abc") + repeated(Key::Left, 2) + typed("x") + Keys{Key::Down}, "axc", "***",
                 23, FieldExit::Down)
            .withPassword("axc"),
        EditCase("password: Shift+Backspace inserts a blank", 7, "",
                 typed("abc") + repeated(Key::Left, 2) + Keys{Key::Backspace, Key::Enter}, "a bc",
                 "* **", 22, FieldExit::Enter)
            .withShift()
            .withPassword("a bc"),
        EditCase("password: Right past the end and type", 7, "",
                 typed("a") + repeated(Key::Right, 2) + typed("b") + Keys{Key::Enter}, "a  b",
                 "*  *", 25, FieldExit::Enter)
            .withPassword("a  b"),
        EditCase("password: moving over the stored stars, then typing", 7, "secret",
                 repeated(Key::Right, 3) + typed("new") + Keys{Key::Enter}, "new", "***", 24,
                 FieldExit::Enter)
            .withPassword("new"),
        EditCase("password: Backspace on the stored stars keeps it", 7, "secret",
                 repeated(Key::Right, 3) + Keys{Key::Backspace, Key::Backspace, Key::Enter},
                 "secret", "********", 22, FieldExit::Enter)
            .withPassword("secret"),
        EditCase("password: all typed characters deleted keeps it", 7, "secret",
                 typed("ab") + Keys{Key::Backspace, Key::Backspace, Key::Enter}, "secret", "", 21,
                 FieldExit::Enter)
            .withPassword("secret"),
        EditCase("password: Escape after typing takes it over", 7, "secret",
                 typed("abc") + Keys{Key::Escape}, "abc", "***", 24, FieldExit::Escape)
            .withPassword("abc"),
        EditCase("password: paste", 7, "secret", Keys{Key::Paste, Key::Enter}, "pw 1", "****", 25,
                 FieldExit::Enter)
            .withClipboard("pw 1\r\n")
            .withPassword("pw 1"),
        EditCase("password: long paste keeps the cursor in the box", 7, "",
                 Keys{Key::Paste, Key::Enter}, s60, std::string(47, '*'), 68, FieldExit::Enter)
            .withClipboard(s60)
            .withPassword(s60),
        EditCase("password: typing after a long paste", 7, "",
                 Keys{Key::Paste} + typed("!") + Keys{Key::Enter}, s60 + "!", std::string(47, '*'),
                 68, FieldExit::Enter)
            .withClipboard(s60)
            .withPassword(s60 + "!"),
    };

    for (const EditCase& c : cases) {
        // The checks below are shared by all cases, so a failure can be told apart only by the
        // case name added here.
        SCOPED_TRACE(c.name);
        // Draws the form anew, so that text and stars from the case before do not stand in the
        // cells that boxText reads.
        drawForm(st);
        // In the password box the stored password has to match the starting text, since a case
        // that types nothing expects to find it unchanged. For other rows it is cleared, so no
        // earlier password is carried along.
        st.passwordClear = c.row == 7 ? c.start : "";
        screen.setShiftDown(c.shift);
        // The reader refers to the case instead of copying its text; the case lives in the table
        // until the test ends. It is set for every case, with an empty clipboard by default, so an
        // earlier clipboard cannot be pasted.
        screen.setClipboardReader([&c] { return c.clipboard; });
        queue(c.keys);

        std::string text = c.start;
        // As the profile form runs it.
        const FieldEditEnd edit = editField(st, text, 21, 68, c.row, TakeOver::OnEveryKey);

        EXPECT_EQ(text, c.text);
        EXPECT_EQ(boxText(c.row), c.box);
        EXPECT_EQ(screen.cursorColumn(), c.cursor);
        EXPECT_EQ(screen.cursorRow(), c.row);
        EXPECT_EQ(edit.exit, c.exit);
        if (c.passwordClear) {
            EXPECT_EQ(st.passwordClear, *c.passwordClear);
        }
        // A key left over means the editor ended too early, and that key would be read by the next
        // case.
        EXPECT_EQ(screen.pollKey(), "") << "keys left over";
    }
}

// In a dialog's line (the editor chooser, the web address) only the moving
// keys take the text over: Escape and Home leave the value as it was
// taken over last (a first character typed empties it).
TEST_F(EditorTest, ADialogsEscapeDropsWhatWasTyped)
{
    // Right comes first so that the box is no longer untouched: "x" then overtypes the b, and the
    // value has not been emptied by a first character.
    for (const std::string& leave : {Key::Escape, Key::Home, Key::Close}) {
        queue(Keys{Key::Right} + typed("x") + Keys{leave});
        std::string text = "abc";
        editField(st, text, 21, 68, 3);
        EXPECT_EQ(text, "abc");
        // The box shows "axc" while the value is still "abc": edits are made in the cells and
        // reach the string only when they are taken over.
        EXPECT_EQ(boxText(3), "axc");
    }
}

TEST_F(EditorTest, TypingCountsAsAnEditButPastingDoesNot)
{
    screen.setClipboardReader([] { return std::string("pasted"); });
    // Pairs a key sequence with the expected `typed` flag. Backspace after Right does change the
    // box, yet it does not count, and neither does a control byte, which is never entered.
    struct Case {
        Keys keys;
        bool typed;
    } cases[] = {
        {typed("x") + Keys{Key::Escape}, true},
        {Keys{Key::Paste, Key::Escape}, false},
        {Keys{Key::Right, Key::Backspace, Key::Escape}, false},
        {Keys{"\x01", Key::Escape}, false},
    };
    for (const Case& c : cases) {
        queue(c.keys);
        std::string text = "abc";
        // The string is new for each case because a first character typed can empty it. The first
        // key is printed to tell the cases apart.
        EXPECT_EQ(editField(st, text, 21, 68, 3).typed, c.typed) << c.keys.front();
    }
}

TEST_F(EditorTest, TheBoxIsPaintedOnStart)
{
    // moveCursor takes the row first, while editField takes the columns first and the row last.
    screen.moveCursor(3, 21);
    screen.write("old text that was there");
    queue({Key::Escape});
    std::string text = "new";
    editField(st, text, 21, 68, 3);
    EXPECT_EQ(boxText(3), "new");
    // Column 40 lies under the old text, which reached column 43, and well right of "new", so it
    // shows that the box is painted beyond the end of its text.
    EXPECT_EQ(screen.backgroundAt(3, 40), st.theme.fieldBack);

    // The field-letter box leaves the status message beside it alone.
    screen.setColors(st.theme.formText, st.theme.formBack);
    // Columns 25 to 31 lie inside the range 21 to 68 passed to editField below. A box blanked over
    // that whole range would wipe the message out.
    screen.moveCursor(11, 25);
    screen.write("message");
    queue({Key::Escape});
    std::string letter = "b";
    editField(st, letter, 21, 68, 11);
    // Reads columns 21 to 31: the letter, three blanks, then the seven characters of the message.
    EXPECT_EQ(boxText(11, 31), "b   message");
}

TEST_F(EditorTest, CursorCellIsShownInverted)
{
    std::string text = "abc";
    // The cursor is painted while the editor waits; the worker thread ends
    // it with Escape once the painted cell is seen.
    std::thread feeder([&] {
        // The cursor starts at column 21, so column 22 takes the caret colour only after Right has
        // been handled. Queuing Escape earlier could end the editor before the inverted cell was
        // seen.
        while (screen.backgroundAt(3, 22) != st.theme.caretBack)
            std::this_thread::yield();
        screen.queueKey(Key::Escape);
    });
    queue({Key::Right});
    editField(st, text, 21, 68, 3);
    // The thread uses `text`'s scope and the screen by reference, so it must be joined before the
    // test returns; a std::thread destroyed while joinable terminates the program.
    feeder.join();
    EXPECT_EQ(screen.foregroundAt(3, 22), st.theme.fieldText);  // restored on the way out
    EXPECT_EQ(screen.backgroundAt(3, 22), st.theme.fieldBack);
    EXPECT_EQ(screen.charAt(3, 22), 'b');
}

TEST_F(EditorTest, AltF4HeldEndsTheEditor)
{
    // No key is queued here. The editor has to end because it finds both keys held down, not
    // because of a key it reads.
    screen.setKeyDown(kScanAlt, true);
    screen.setKeyDown(kScanF4, true);
    std::string text = "abc";
    EXPECT_EQ(editField(st, text, 21, 68, 5).exit, FieldExit::Close);
    EXPECT_EQ(text, "abc");
}

// The two-key form with Insert and the single Ctrl key must end the editor in the same way and
// leave both the value and the box alone.
TEST_F(EditorTest, InsertThenHomeOrDeleteAndTheirCtrlKeysAreCommands)
{
    const struct {
        Keys keys;
        FieldExit exit;
    } cases[] = {
        {{Key::Insert, Key::Home}, FieldExit::FetchWholePage},
        {{Key::CtrlP}, FieldExit::FetchWholePage},
        {{Key::Insert, Key::Delete}, FieldExit::Restore},
        {{Key::CtrlZ}, FieldExit::Restore},
    };
    for (const auto& c : cases) {
        queue(c.keys);
        std::string text = "abc";
        // The printed count tells the forms apart: 2 for the Insert sequence, 1 for the Ctrl key.
        EXPECT_EQ(editField(st, text, 21, 68, 9).exit, c.exit) << c.keys.size();
        EXPECT_EQ(text, "abc");
        EXPECT_EQ(boxText(9), "abc");  // no control character typed into the box
    }
}

TEST_F(EditorTest, InsertThenF2OrCtrlECopiesTheSettingsFileToTheStartFolder)
{
    for (const Keys& keys : {Keys{Key::Insert, Key::F2}, Keys{Key::CtrlE}}) {
        const std::string settings = "-Notepad.exe\r\n[colors]\r\n1\r\n[profiles]\r\n";
        writeWholeFile(temp / "wexel.ini", settings);
        // Removes the copy made by the first round, which would otherwise satisfy the check in the
        // second. On the first round there is nothing to remove, which std::filesystem::remove
        // reports by its result and not as an error.
        std::filesystem::remove(start / "wexel.ini");
        // A new folder for each round, so the record of written settings checked at the end must
        // come from this round's copy.
        TestFolder appData;
        st.appDataFolder = appData.path();
        queue(keys);
        queue(typed("x"));
        queue({Key::Enter});
        std::string text = "abc";
        editField(st, text, 21, 68, 3);
        EXPECT_EQ(readWholeFile(start / "wexel.ini"), settings);
        // The result is "x" and not "xbc", so the command also left the box untouched: the first
        // character typed afterwards still replaced the whole text.
        EXPECT_EQ(text, "x");  // editing went on after the copy
        // Read and write for the owner, nothing for group and others.
        EXPECT_EQ(permissionBits(start / "wexel.ini"), 0600u);
        // So that the next start does not take it back.
        EXPECT_TRUE(wasWrittenByThisProgram(ownFilesFolder(appData.path()), settings));
    }
}

TEST_F(EditorTest, PasswordEntryStartsEmptyInEveryVisit)
{
    // Typed, then left without taking over: those stars are gone from the
    // box, so they must not come back in the next password.
    st.passwordClear = "secret";
    // In the default mode Page Down does not take the text over, so "ab" is dropped and the stored
    // password stays.
    queue(typed("ab"));
    queue({Key::PageDown});
    std::string text = "secret";
    editField(st, text, 21, 68, 7);
    EXPECT_EQ(st.passwordClear, "secret");

    queue(typed("cd"));
    queue({Key::Enter});
    editField(st, text, 21, 68, 7);
    // Characters kept from the first visit would show up here, for example as "abcd".
    EXPECT_EQ(st.passwordClear, "cd");
    EXPECT_EQ(text, "cd");
}

// Checks that scrolling follows the columns passed in and not a fixed width. This line has 56
// columns, so 55 times Right reaches column 68 and the 56th scrolls by one, putting position 56
// under the cursor. "Z" replaces that character and the line scrolls once more.
TEST_F(EditorTest, EditorLineOfOtherWidth)
{
    // The editor chooser's line: columns 13 to 68 on row 20.
    std::string text(60, 'e');
    queue(repeated(Key::Right, 56));
    queue(typed("Z"));
    queue({Key::Enter});
    editField(st, text, 13, 68, 20);
    EXPECT_EQ(text, std::string(56, 'e') + "Z" + std::string(3, 'e'));
    EXPECT_EQ(screen.cursorColumn(), 68);
    // After the second scroll "Z" stands at column 67 and the cursor cell shows position 57, the
    // first of the three remaining e's.
    EXPECT_EQ(screen.charAt(20, 68), 'e');
    EXPECT_EQ(screen.charAt(20, 67), 'Z');
}
