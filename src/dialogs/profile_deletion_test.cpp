/*
 * Runs deleteCurrentProfile on settings files on disk and a screen that can be read back, and
 * compares the records, the state and the drawn cells. Deletion waits for its key on the calling
 * thread, so the key is normally queued before the call. The test that looks at the box while it
 * is up runs the deletion on a second thread instead.
 */
#include "dialogs/profile_deletion.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "test_support/dialog_test_fixture.h"
#include "test_support/settings_test_text.h"

namespace {

class ProfileDeletion : public DialogTest {
  protected:
    // Records a, b and c in that order; the one at position `current` (1 to 3) gets the mark "1"
    // and the others "0".
    std::string threeWithCurrent(int current) const
    {
        return settingsWithRecords({profileRecord(current == 1 ? "1" : "0", "a"),
                                    profileRecord(current == 2 ? "1" : "0", "b"),
                                    profileRecord(current == 3 ? "1" : "0", "c")});
    }

    // The key must be queued first: the call does not return until it has read one.
    DeletionResult answer(const std::string& key)
    {
        screen.queueKey(key);
        return deleteCurrentProfile(state);
    }
};

}  // namespace

// Deleting b from a, b, c moves c into its place, so the number stays 2. Deleting c leaves nothing
// after it, so the mark goes to a, number 1. Number 0 in a case means that no profile is left.
TEST_F(ProfileDeletion, TheNextProfileOrTheFirstBecomesCurrent)
{
    struct Case {
        const char* name;
        std::string before;
        std::string key;
        std::string after;
        std::string shownServer;
        int number;
        DeletionResult result;
    } cases[] = {
        {"second of three", threeWithCurrent(2), "j",
         settingsWithRecords({profileRecord("0", "a"), profileRecord("1", "c")}), "ftp.c.nl/site",
         2, DeletionResult::ProfilesLeft},
        {"last of three", threeWithCurrent(3), "J",
         settingsWithRecords({profileRecord("1", "a"), profileRecord("0", "b")}), "ftp.a.nl/site",
         1, DeletionResult::ProfilesLeft},
        {"the only one", settingsWithRecords({profileRecord("1", "a")}), "j",
         settingsWithRecords({}), "", 0, DeletionResult::NoneLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showForm(c.before);
        const std::string shownBefore = rowText(3, 21, 68);
        EXPECT_EQ(answer(c.key), c.result);
        EXPECT_EQ(settingsText(), c.after);
        EXPECT_EQ(appDataSettingsText(), c.after);
        // The rewrite's temporary file must be gone once the settings have their new text.
        EXPECT_FALSE(std::filesystem::exists(folder / "wexel.tmp"));
        // One line plus seven for each record: two records left give 15, none gives 1.
        EXPECT_EQ(state.profileLineCount, 1 + 7 * (c.number == 0 ? 0 : 2));
        if (c.number > 0) {
            EXPECT_EQ(state.profile.server, c.shownServer);
            EXPECT_EQ(state.profileNumber, c.number);
            // The line a record starts on: number 2 gives 7 * 1 + 1 = 8, number 1 gives 1.
            EXPECT_EQ(state.profileLine, 7 * (c.number - 1) + 1);
            EXPECT_EQ(rowText(3, 21, 20 + static_cast<int>(c.shownServer.size())), c.shownServer);
            EXPECT_EQ(rowText(3, 5, 8), std::to_string(c.number) + "   ");
        } else {
            // Nothing left to load: the old values stay until the form is
            // started again, which the result asks for.
            EXPECT_EQ(rowText(3, 21, 68), shownBefore);
        }
        EXPECT_EQ(screen.cursorRow(), 3);
        EXPECT_EQ(screen.cursorColumn(), 21);
    }
}

TEST_F(ProfileDeletion, TheLastProfileDeletedLeavesNoValuesBehind)
{
    // The rebuilt form, the next Home and the next profile typed all start
    // from these: nothing of the deleted account may remain.
    showForm(settingsWithRecords({profileRecord("1", "a")}));
    // Without a loaded profile the checks for empty values below would prove nothing.
    ASSERT_FALSE(state.profile.server.empty());
    // These values are set by hand so that the deletion has something to clear in each of them.
    state.profile.fieldsPresent = "C";
    state.passwordClear = "geheim";
    state.profile.password = "geheim";
    ASSERT_EQ(answer("j"), DeletionResult::NoneLeft);
    EXPECT_EQ(state.profile, Profile{});
    EXPECT_EQ(state.passwordClear, "");
    EXPECT_EQ(state.profileEdited, 0);
}

// Only j and J delete; Escape, Enter, a function key and an unrelated letter all count as no.
TEST_F(ProfileDeletion, AnyOtherAnswerKeepsTheProfile)
{
    for (const std::string& key :
         {std::string("n"), Key::Escape, Key::Enter, Key::F1, std::string("x")}) {
        showForm(threeWithCurrent(2));
        EXPECT_EQ(answer(key), DeletionResult::ProfilesLeft);
        EXPECT_EQ(settingsText(), threeWithCurrent(2));
        EXPECT_EQ(state.profileNumber, 2);
        EXPECT_EQ(rowText(3, 21, 33), "ftp.b.nl/site");
        // The box took exactly the one key it was given, and nothing is left over for the form.
        EXPECT_EQ(screen.pollKey(), "");
    }
}

TEST_F(ProfileDeletion, WithoutProfilesNothingIsAskedOrDrawn)
{
    showForm(settingsWithRecords({}));
    const Color under = screen.pixelAt(200, 150);
    screen.queueKey("j");
    EXPECT_EQ(deleteCurrentProfile(state), DeletionResult::NoProfiles);
    EXPECT_EQ(settingsText(), settingsWithRecords({}));
    EXPECT_EQ(screen.pixelAt(200, 150), under);
    // The j is still waiting, which shows that no question read it.
    EXPECT_EQ(screen.pollKey(), "j");
}

TEST_F(ProfileDeletion, TheBoxAndItsShadowStandOverTheFormWhileAsking)
{
    showForm(threeWithCurrent(1));
    // The deletion blocks in the box until a key comes, so it runs beside the test while the cells
    // are read.
    std::thread program([&] { deleteCurrentProfile(state); });
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Cell (9, 54) is the last one the box paints, so once it is black the box and its shadow are
    // complete. The time limit keeps a box that never appears from hanging the test.
    while (screen.backgroundAt(9, 54) != 0x000000 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

    EXPECT_EQ(rowText(10, 20, 53), "    Dit profiel wissen?  (j/n)    ");
    // The box has the form's two colours exchanged.
    for (int row = 8; row <= 12; ++row) {
        EXPECT_EQ(screen.backgroundAt(row, 20), state.theme.formText) << row;
        EXPECT_EQ(screen.backgroundAt(row, 53), state.theme.formText) << row;
        EXPECT_EQ(screen.foregroundAt(row, 30), state.theme.formBack) << row;
    }
    for (int column = 21; column <= 54; ++column)
        EXPECT_EQ(screen.backgroundAt(13, column), 0x000008u) << column;
    // The shadow's right side starts at row 10, because the cell at row 9 is the black one waited
    // for above.
    for (int row = 10; row <= 12; ++row)
        EXPECT_EQ(screen.backgroundAt(row, 54), 0x000008u) << row;
    // Cells just outside the shadow, above, left of and below it, must keep the form's background.
    EXPECT_EQ(screen.backgroundAt(8, 54), state.theme.formBack);
    EXPECT_EQ(screen.backgroundAt(13, 20), state.theme.formBack);
    EXPECT_EQ(screen.backgroundAt(14, 21), state.theme.formBack);

    // The answer ends the wait; the thread must be joined before the screen and state it uses go
    // away.
    screen.queueKey("n");
    program.join();
}

TEST_F(ProfileDeletion, TheFormUnderTheBoxIsRepairedAfterwards)
{
    showForm(threeWithCurrent(1));
    std::vector<Color> before;
    screen.copyPixelsIfChanged(0, before);
    answer("n");
    std::vector<Color> after;
    screen.copyPixelsIfChanged(0, after);
    ASSERT_EQ(before.size(), after.size());
    // Counting the differences gives one failure with a total instead of one for each pixel.
    size_t differing = 0;
    for (size_t i = 0; i < before.size(); ++i)
        differing += before[i] != after[i];
    EXPECT_EQ(differing, 0u);
}

TEST_F(ProfileDeletion, ALongPageFileNameStaysInItsBox)
{
    std::vector<std::string> record = profileRecord("1", "a");
    // Entry 4 of a record is the page file; this name has 205 characters for a box of 48, so uncut
    // it would run on into the rows below.
    record[4] = std::string(200, 'p') + ".html";
    showForm(settingsWithRecords({record}));
    answer("n");
    EXPECT_EQ(rowText(9, 21, 68), std::string(48, 'p'));
    EXPECT_EQ(rowText(10), std::string(72, ' '));
    EXPECT_EQ(rowText(1), std::string(72, ' '));
}

TEST_F(ProfileDeletion, AFailedRewriteLosesNoProfile)
{
    showForm(threeWithCurrent(2));
    // A folder in the way of the rewrite's new file.
    std::filesystem::create_directory(folder / "wexel.tmp");
    // A folder with something in it cannot be taken away by a plain remove either, so the rewrite
    // has to fail.
    std::filesystem::create_directory(folder / "wexel.tmp" / "x");
    // A failed removal reports ProfilesLeft, since the current record is still there and shown
    // again.
    EXPECT_EQ(answer("j"), DeletionResult::ProfilesLeft);
    EXPECT_EQ(settingsText(), threeWithCurrent(2));
    EXPECT_EQ(state.profileNumber, 2);
}
