/*
 * Checks what showCurrentProfile leaves on the screen and in the state for settings written just
 * before. Cells are read back by row and column: the server box is row 3, columns 21 to 68, the
 * number stands at columns 5 to 8, and the status is on row 11 from column 25.
 */
#include "dialogs/profile_view.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support/dialog_test_fixture.h"
#include "test_support/settings_test_text.h"

namespace {

class ProfileViewTest : public DialogTest {
  protected:
    // Replaces the settings with this single record; nothing is loaded until the test shows the
    // profile.
    void give(const std::vector<std::string>& record)
    {
        writeWholeFile(settingsPath(), settingsWithRecords({record}));
    }
};

}  // namespace

TEST_F(ProfileViewTest, TheFormShowsValuesNumberAndStatusInTheirColours)
{
    // The second record carries the mark, so number 2 and its values are expected.
    writeWholeFile(settingsPath(),
                   settingsWithRecords({profileRecord("0", "een"), profileRecord("1", "twee")}));
    screen.setColors(state.theme.fieldText, state.theme.fieldBack);  // as the form leaves them
    showCurrentProfile(state);
    EXPECT_EQ(rowText(3, 5, 8), "2   ");
    EXPECT_EQ(screen.foregroundAt(3, 5), state.theme.formText);
    EXPECT_EQ(screen.backgroundAt(3, 5), state.theme.formBack);
    // Sixteen characters and 32 blanks fill the 48 cells of the box.
    EXPECT_EQ(rowText(3, 21, 68), "ftp.twee.nl/site" + std::string(32, ' '));
    EXPECT_EQ(screen.backgroundAt(3, 21), state.theme.fieldBack);
    EXPECT_EQ(rowText(11, 21, 21), "a");
    EXPECT_EQ(rowText(11, 25, 68), "   (a, b, c, enz. tm. laatste veld.)        ");
    EXPECT_EQ(screen.foregroundAt(11, 25), state.theme.formText);
    EXPECT_EQ(screen.cursorRow(), 3);
    EXPECT_EQ(screen.cursorColumn(), 21);
}

TEST_F(ProfileViewTest, ValuesAreCutToTheirBoxAndThePasswordIsStars)
{
    struct Case {
        const char* name;
        std::string server;
        std::string password;  // as stored
        std::string clear;     // decoded
        std::string serverCells;
    } cases[] = {
        {"long server and password", std::string(60, 's'), "000908", "abc", std::string(48, 's')},
        {"empty password", "kort", "", "", "kort" + std::string(44, ' ')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        give({"1", c.server, "u", c.password, "f", "a", ""});
        screen.moveCursor(3, 21);
        // The 52 characters reach four cells beyond the box, which ends at column 68. They show
        // both that old contents are wiped and that the wiping stops at the edge.
        screen.write(std::string(52, 'x'));  // old contents up to column 72
        showCurrentProfile(state);
        EXPECT_EQ(rowText(3, 21, 68), c.serverCells);
        EXPECT_EQ(rowText(3, 69, 72), "xxxx");
        // Eight stars appear for the empty password too, so the box tells nothing about the
        // length.
        EXPECT_EQ(rowText(7, 21, 68), "********" + std::string(40, ' '));
        // The box stands for the stored password until another is typed.
        EXPECT_EQ(state.passwordClear, c.clear);
        EXPECT_EQ(state.profile.password, c.clear);
    }
}

TEST_F(ProfileViewTest, TheCommandLineShowsNoValuesButNumberAndStatus)
{
    give({"1", "ftp.een.nl", "jan", "000908", "index.html", "a", "A"});
    showCurrentProfile(state, ProfileView::NumberAndStatus);
    EXPECT_EQ(state.profile.password, "abc");
    // The profile itself is loaded in full, but the value behind the password box is set only when
    // the form is shown.
    EXPECT_EQ(state.passwordClear, "");
    EXPECT_EQ(rowText(3, 21, 30), std::string(10, ' '));
    EXPECT_EQ(rowText(3, 5, 8), "1   ");
    EXPECT_EQ(rowText(11, 25, 68), "       Aanwezige velden: a                  ");
}

TEST_F(ProfileViewTest, AnEmptyStatusLeavesTheLastMessageInView)
{
    give({"1", "s", "u", "", "f", "a", ""});
    screen.moveCursor(11, 25);
    screen.write("   Verbinding mislukt                       ");
    // With this outcome the load hands over an empty status, and the message written above must
    // survive.
    state.lastCycle.outcomeForStatusLine = CycleOutcome::FetchFailed;
    showCurrentProfile(state);
    EXPECT_EQ(rowText(11, 25, 68), "   Verbinding mislukt                       ");
}

TEST_F(ProfileViewTest, WithoutProfilesOnlyTheCursorMoves)
{
    writeWholeFile(settingsPath(), settingsWithRecords({}));
    showCurrentProfile(state);
    // No number is written without a profile, not even a 0.
    EXPECT_EQ(rowText(3, 5, 8), "    ");
    EXPECT_EQ(screen.cursorRow(), 3);
    EXPECT_EQ(screen.cursorColumn(), 21);
}
