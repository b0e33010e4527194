/*
 * Drives the editor line with queued keys and checks which editor the state ends up with and what
 * the settings file then holds. Where only the outcome counts, all keys are queued before
 * chooseEditor starts and it runs to its end on the test's thread. Looking at the open line takes
 * a second thread, because chooseEditor blocks while it waits for a key. The remaining tests guard
 * what the chooser must leave alone: the form's pixels, the profile records and the mark of a
 * pending profile change.
 */
#include "dialogs/editor_chooser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "test_support/dialog_test_fixture.h"
#include "test_support/settings_test_text.h"

namespace {

using Keys = std::vector<std::string>;

const std::string kRecords = crlfLines(profileRecord("1", "a"));

// Each entry brings its own first character: "-" marks the chosen editor and a space the others,
// as in " Notepad.exe" and "-gedit".
std::string withEditors(const std::vector<std::string>& editors)
{
    std::vector<std::string> lines = editors;
    lines.insert(lines.end(), {"[colors]", " 1", "[profiles]"});
    return crlfLines(lines) + kRecords;
}

class EditorChooser : public DialogTest {
  protected:
    // The keys must end the chooser with Enter, Escape or Close; otherwise the call waits for a
    // key that never comes.
    void choose(const std::string& settings, const std::string& editor, const Keys& keys)
    {
        showForm(settings);
        state.editorCommand = editor;
        for (const std::string& key : keys)
            screen.queueKey(key);
        chooseEditor(state);
    }
};

// Typing a text: the first character replaces what the line shows.
Keys typed(const std::string& text)
{
    // Makes one key per byte, so "kate" becomes four keys; that fits the plain ASCII names used
    // here.
    Keys keys;
    for (char ch : text)
        keys.emplace_back(1, ch);
    return keys;
}

Keys operator+(Keys a, const Keys& b)
{
    // `a` is a copy, so the list passed in keeps its own keys.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

// Enter alone stores the choice, and not when the line was emptied: matchEditor then reports
// KeptEmpty, the rewrite is skipped and the editor from before the chooser returns.
TEST_F(EditorChooser, Outcomes)
{
    // Escape has two outcomes. Down has already put "gedit" in state.editorCommand in an earlier
    // round of the loop, so it stays for this run; a typed "kate" is dropped by the field editor
    // and "Notepad.exe" remains. The file stays as it was both times.
    const std::string two = withEditors({"-Notepad.exe", " gedit"});
    struct Case {
        const char* name;
        Keys keys;
        std::string editorAfter;
        std::string fileAfter;
        // Tells whether a rewrite took place, which the text alone cannot show: Up on the first
        // line followed by Enter writes the same list again.
        bool rewritten = true;
    } cases[] = {
        {"Enter on a listed editor reached by Down",
         {Key::Down, Key::Enter},
         "gedit",
         withEditors({" Notepad.exe", "-gedit"})},
        {"Enter on a listed editor typed", typed("gedit") + Keys{Key::Enter}, "gedit",
         withEditors({" Notepad.exe", "-gedit"})},
        {"Enter on a new editor", typed("kate") + Keys{Key::Enter}, "kate",
         withEditors({" Notepad.exe", " gedit", "-kate"})},
        {"Enter on a listed editor in other capitals adds it", typed("Gedit") + Keys{Key::Enter},
         "Gedit", withEditors({" Notepad.exe", " gedit", "-Gedit"})},
        {"Enter on an empty line keeps the marked editor",
         typed("x") + Keys{Key::Backspace, Key::Enter}, "Notepad.exe", two, false},
        {"Escape after Down keeps the new editor for this run only",
         {Key::Down, Key::Escape},
         "gedit",
         two,
         false},
        {"Escape drops a typed text", typed("kate") + Keys{Key::Escape}, "Notepad.exe", two, false},
        {"the close button is Escape here", typed("kate") + Keys{Key::Close}, "Notepad.exe", two,
         false},
        {"Up on the first line moves nothing", {Key::Up, Key::Enter}, "Notepad.exe", two},
        {"Down on the last line moves nothing",
         {Key::Down, Key::Down, Key::Enter},
         "gedit",
         withEditors({" Notepad.exe", "-gedit"})},
        {"Down, then Up", {Key::Down, Key::Up, Key::Enter}, "Notepad.exe", two},
        {"Tab steps like Down",
         {Key::Tab, Key::Enter},
         "gedit",
         withEditors({" Notepad.exe", "-gedit"})},
        {"form keys do nothing here",
         {Key::Home, Key::Delete, Key::PageUp, Key::PageDown, Key::F1, Key::F2, Key::End, Key::Down,
          Key::Enter},
         "gedit",
         withEditors({" Notepad.exe", "-gedit"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        choose(two, "Notepad.exe", c.keys);
        EXPECT_EQ(state.editorCommand, c.editorAfter);
        EXPECT_EQ(settingsText(), c.fileAfter);
        EXPECT_EQ(std::filesystem::exists(state.appDataFolder / "wexel.ini"), c.rewritten);
        if (c.rewritten) {
            EXPECT_EQ(appDataSettingsText(), c.fileAfter);
        }
        EXPECT_EQ(screen.cursorRow(), 3);
        EXPECT_EQ(screen.cursorColumn(), 21);
        // A key left in the queue would be read by the next case as its first one.
        EXPECT_EQ(screen.pollKey(), "");
        // Clears the trace of this case, so that the next existence check sees only its own
        // rewrite. Removing a file that is not there is no error.
        std::filesystem::remove(state.appDataFolder / "wexel.ini");
    }
}

TEST_F(EditorChooser, TheEditorLineStandsOnRow20WhileOpen)
{
    showForm(withEditors({"-Notepad.exe"}));
    state.editorCommand = "Notepad.exe";
    // The thread works on the fixture's state by reference, so it has to be joined before the test
    // ends.
    std::thread program([&] { chooseEditor(state); });
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Up once the editor has painted its caret into the first cell.
    while (screen.backgroundAt(20, 13) != state.theme.caretBack &&
           std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

    EXPECT_EQ(rowText(20, 5, 12), "Editor: ");
    EXPECT_EQ(rowText(20, 13, 23), "Notepad.exe");
    EXPECT_EQ(screen.foregroundAt(20, 5), state.theme.formText);
    EXPECT_EQ(screen.backgroundAt(20, 30), state.theme.fieldBack);
    // Dark lines at the top and left and light ones at the right and bottom make the frame look
    // sunken. The corners depend on where the lines start: the light bottom line begins at x = 95,
    // so (94, 320) stays dark.
    EXPECT_EQ(screen.pixelAt(94, 303), state.theme.bevelDark);
    EXPECT_EQ(screen.pixelAt(300, 303), state.theme.bevelDark);
    EXPECT_EQ(screen.pixelAt(94, 320), state.theme.bevelDark);
    EXPECT_EQ(screen.pixelAt(544, 310), state.theme.bevelLight);
    EXPECT_EQ(screen.pixelAt(300, 320), state.theme.bevelLight);
    EXPECT_EQ(screen.pixelAt(95, 310), state.theme.fieldBack);

    // Ends the chooser's loop; without this key the join would wait forever.
    screen.queueKey(Key::Escape);
    program.join();
}

TEST_F(EditorChooser, TheFooterComesBackAndTheFrameGoes)
{
    showForm(withEditors({"-Notepad.exe", " gedit"}));
    state.editorCommand = "Notepad.exe";
    std::vector<Color> before;
    screen.copyPixelsIfChanged(0, before);
    for (const std::string& key : typed("kate") + Keys{Key::Enter})
        screen.queueKey(key);
    chooseEditor(state);
    std::vector<Color> after;
    screen.copyPixelsIfChanged(0, after);
    // The loop below indexes both pictures by the size of the first, so unequal sizes must stop
    // the test here.
    ASSERT_EQ(before.size(), after.size());
    size_t differing = 0;
    // Adds 1 for each pixel that differs, so a failure tells how much of the form was not
    // restored.
    for (size_t i = 0; i < before.size(); ++i)
        differing += before[i] != after[i];
    EXPECT_EQ(differing, 0u);
    EXPECT_EQ(screen.foregroundAt(3, 21), state.theme.fieldText);
}

TEST_F(EditorChooser, ASettingsFileWithoutColorsGetsItBackAndKeepsItsProfiles)
{
    const std::string before = crlfLines({"-vim", "[profiles]"}) + kRecords;
    // chooseEditor hands this number to the rewrite, which puts it under the "[colors]" header it
    // has to add; hence the "3" in the expected text.
    state.colorScheme = 3;
    choose(before, "vim", typed("kate") + Keys{Key::Enter});
    EXPECT_EQ(settingsText(),
              crlfLines({" vim", "-kate", "[colors]", "3", "[profiles]"}) + kRecords);
    EXPECT_EQ(state.editorCommand, "kate");
}

TEST_F(EditorChooser, TheListHasNoLimitOfAHundredLines)
{
    std::vector<std::string> editors;
    for (int i = 0; i < 150; ++i)
        editors.push_back(" editor" + std::to_string(i));
    // Overwrites the leading space, turning " editor149" into "-editor149", the marked entry at
    // the end of the 150 lines.
    editors[149][0] = '-';
    choose(withEditors(editors), "editor149", typed("kate") + Keys{Key::Enter});
    editors[149][0] = ' ';
    editors.push_back("-kate");
    EXPECT_EQ(settingsText(), withEditors(editors));
}

// The field editor reports typing, but chooseEditor uses only its exit, so an editor's name leaves
// profileEdited alone. Turning 0 into 1 would make runForm save an untouched profile as a new one;
// turning 1 into 0 would lose a pending change.
TEST_F(EditorChooser, APendingProfileChangeSurvivesTheChooser)
{
    struct Case {
        int before;
        Keys keys;
    } cases[] = {
        {1, typed("kate") + Keys{Key::Enter}},
        {0, typed("kate") + Keys{Key::Enter}},
        {1, {Key::Escape}},
    };
    for (const Case& c : cases) {
        showForm(withEditors({"-Notepad.exe"}));
        state.profileEdited = c.before;
        for (const std::string& key : c.keys)
            screen.queueKey(key);
        chooseEditor(state);
        EXPECT_EQ(state.profileEdited, c.before);
    }
}
