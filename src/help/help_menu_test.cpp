/*
 * Drives the help index through queued keys and reads the result back from the screen's cells.
 * Where only the end matters, the keys are queued first and the help runs in the test's own
 * thread. Where a state in between matters, the help runs in a second thread, the test polls the
 * screen until that state appears, and a last Escape lets the thread finish before join. Those
 * waits stop after twenty seconds, so a missing state fails the checks instead of hanging there.
 */
#include "help/help_menu.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "help/help_pages.h"
#include "help/help_texts.h"
#include "screen/color_schemes.h"
#include "test_support/dialog_test_fixture.h"

namespace {

// Starts with one stored profile, so showHelp has a normal form to return to. The help member is
// for tests that run the index directly, without the form.
class HelpMenu : public DialogTest {
  protected:
    HelpMenu()
    {
        writeWholeFile(settingsPath(), "-Notepad.exe\r\n[colors]\r\n 1\r\n[profiles]\r\n"
                                       "1\r\nftp.example.nl\r\njan\r\n\r\nindex.html\r\na\r\n\r\n");
    }

    // The label fills columns 9 to 19 of row 3, exactly its eleven characters, and the help writes
    // other text there.
    bool formShown() const { return rowText(3, 9, 19) == "FTP-server:"; }

    HelpScreen help{screen, state.theme, folder.path(), {}};
};

}  // namespace

TEST_F(HelpMenu, IndexFillsRowsThreeToTwentyAndLeavesTheCursorOnRow21)
{
    screen.setColors(state.theme.helpText, state.theme.helpBack);
    drawHelpIndex(screen);
    // The seventeen rows of the table start at screen row 3, so row 7, the first entry, is element
    // 4. The program line follows on row 20.
    for (int row = 3; row <= 19; ++row)
        EXPECT_EQ(rowText(row), kHelpIndexRows[row - 3]) << row;
    EXPECT_EQ(rowText(20), kProgramLine);
    EXPECT_EQ(rowText(7),
              "    - Introductie. Wat is Wexel Updater?                          ->    ");
    EXPECT_EQ(rowText(17, 30, 36), "\xA0 \xA2 \xA1 \x94");
    EXPECT_EQ(screen.cursorRow(), 21);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST_F(HelpMenu, TheHighlightCoversColumnsThreeToSeventyOfTheEntry)
{
    std::thread program([&] { showHelp(state); });
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Column 70 is the last one the highlight paints.
    while (screen.foregroundAt(7, 70) != state.theme.helpBack &&
           std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

    struct Cell {
        int column;
        bool inverted;
    } cells[] = {{1, false}, {2, false},  {3, true},  {36, true},
                 {70, true}, {71, false}, {72, false}};
    // Highlighting swaps the two help colours. The columns tested lie on both sides of each edge:
    // 2 and 3, 70 and 71.
    for (const Cell& cell : cells) {
        const Color text = cell.inverted ? state.theme.helpBack : state.theme.helpText;
        const Color back = cell.inverted ? state.theme.helpText : state.theme.helpBack;
        EXPECT_EQ(screen.foregroundAt(7, cell.column), text) << cell.column;
        EXPECT_EQ(screen.backgroundAt(7, cell.column), back) << cell.column;
    }
    EXPECT_EQ(rowText(7), kHelpIndexRows[4]);
    // The next entry must keep its normal colours.
    EXPECT_EQ(screen.backgroundAt(9, 3), state.theme.helpBack);

    screen.queueKey(Key::Escape);
    program.join();
}

TEST_F(HelpMenu, UpAndDownWrapAroundTheSevenEntries)
{
    const std::string& up = Key::Up;
    const std::string& down = Key::Down;
    // Keys pressed before the closing Escape, and the row the index must return. Entries lie two
    // rows apart: six times Down gives 7 + 12 = 19, and a seventh wraps to 7.
    struct Case {
        std::vector<std::string> keys;
        int row;
    } cases[] = {
        {{}, 7},
        {{up}, 19},
        {{down}, 9},
        {{down, down, down, down, down}, 17},
        {{down, down, down, down, down, down}, 19},
        {{down, down, down, down, down, down, down}, 7},
        {{up, up}, 17},
        {{down, up, up}, 19},
        {{Key::Tab}, 7},  // Tab is no arrow: it ends the help
    };
    for (const Case& c : cases) {
        for (const std::string& key : c.keys)
            screen.queueKey(key);
        screen.queueKey(Key::Escape);
        // Each run starts at row 7 again, whatever row the one before ended on.
        EXPECT_EQ(runHelpIndex(help), c.row) << c.keys.size() << " keys";
        screen.pollKey();  // the Escape that Tab left over
        EXPECT_EQ(screen.pollKey(), "");
    }
}

TEST_F(HelpMenu, APageClosedWithAKeyBringsBackTheIndexOnTheSameEntry)
{
    // Down, Enter opens the profile page; "x" closes it; Up then moves from
    // row 9, proving the index came back on that entry.
    queueKeys({Key::Down, Key::Enter, "x", Key::Up, Key::Escape});
    EXPECT_EQ(runHelpIndex(help), 7);
    EXPECT_EQ(screen.pollKey(), "");
}

TEST_F(HelpMenu, TheKeysPageNamesTheCtrlKeysAndCoversTheLastEntry)
{
    // Up from the first entry wraps to row 19, so Enter opens the keys page. No Escape is queued
    // yet, which keeps the page on the screen while it is read.
    std::thread program([&] {
        queueKeys({Key::Up, Key::Enter});
        runHelpIndex(help);
    });
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (rowText(3) != kKeysText[0] && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The eight lines stand on every second row, from 3 to 17.
    for (int line = 0; line < 8; ++line)
        EXPECT_EQ(rowText(3 + 2 * line), kKeysText[line]) << line;
    EXPECT_NE(rowText(5).find("Ctrl+P = Insert, Home"), std::string::npos);
    EXPECT_NE(rowText(13).find("Ctrl+Plus"), std::string::npos);
    EXPECT_EQ(rowText(19), kBlankHelpRow);  // the index's last entry is covered
    EXPECT_EQ(rowText(20), kProgramLine);
    // Escape on a page ends the whole help, so one key is enough for the thread to return.
    queueKeys({Key::Escape});
    program.join();
}

TEST_F(HelpMenu, InHighContrastThePointerMarksTheChosenEntry)
{
    // The scheme number takes effect only through applyColorScheme, which must run before the
    // thread starts to paint.
    state.colorScheme = 7;
    applyColorScheme(state);
    std::thread program([&] { runHelpIndex(help); });
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (screen.charAt(7, 3) != 0x10 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(screen.charAt(7, 3), 0x10);
    EXPECT_EQ(screen.charAt(9, 3), ' ');
    queueKeys({Key::Down});
    // Uses what is left of the same twenty seconds. The old entry is repainted before the new one
    // is marked, so once row 9 has its pointer, row 7 must have lost it.
    while (screen.charAt(9, 3) != 0x10 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(screen.charAt(9, 3), 0x10);
    EXPECT_EQ(screen.charAt(7, 3), ' ');
    queueKeys({Key::Escape});
    program.join();
}

TEST_F(HelpMenu, APageClosedWithEscapeGoesStraightBackToTheForm)
{
    // The "z" is a marker: had the index come back after the page, it would have taken this key
    // and returned row 7.
    queueKeys({Key::Down, Key::Right, Key::Escape, "z"});
    EXPECT_EQ(runHelpIndex(help), 9);
    // The index did not wait for another key.
    EXPECT_EQ(screen.pollKey(), "z");
}

TEST_F(HelpMenu, AnyOtherKeyEndsTheHelpAndIsUsedUp)
{
    // None of these moves the highlight or opens an entry, so one key ends the help. Left counts
    // among them, although Right opens a page.
    for (const std::string& key : {std::string("a"), Key::Left, Key::Close, Key::Home, Key::F1}) {
        screen.queueKey(key);
        showHelp(state);
        EXPECT_EQ(screen.pollKey(), "");
        EXPECT_TRUE(formShown());
    }
}

TEST_F(HelpMenu, TheFormAfterAFullScreenPageHasABlankMessageArea)
{
    // On a first start no profile writes a status: what the help left in
    // row 11 (the highlighted third entry) would stay in view.
    writeWholeFile(settingsPath(), "-Notepad.exe\r\n[colors]\r\n 1\r\n[profiles]\r\n");
    const struct {
        const char* name;
        std::function<void()> show;
    } pages[] = {
        {"help index",
         [&] {
             // Two times Down puts the highlight on row 11, which is also a row of the message
             // area.
             queueKeys({Key::Down, Key::Down, Key::Escape});
             showHelp(state);
         }},
        {"technical page",
         [&] {
             queueKeys({Key::Escape});
             showTechnicalHelp(state);
         }},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        page.show();
        EXPECT_TRUE(formShown());
        // Columns 25 to 68 are 44 cells. Blanks alone would not do, as they could still carry the
        // help's colour, so the background is checked cell by cell.
        EXPECT_EQ(rowText(11, 25, 68), std::string(44, ' '));
        for (int column = 25; column <= 68; ++column)
            EXPECT_EQ(screen.backgroundAt(11, column), state.theme.formBack) << column;
    }
}
