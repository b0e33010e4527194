/*
 * Runs the technical help over a form, once on a second thread to look at the screen while the
 * help waits, once with key and click set beforehand so that the call returns by itself.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "help/help_pages.h"
#include "help/help_texts.h"
#include "test_support/stand_in_opener.h"
#include "test_support/dialog_test_fixture.h"
#include "test_support/settings_test_text.h"

namespace {

class TechnicalHelp : public DialogTest {
  protected:
    TechnicalHelp() { showForm(settingsWithRecords({profileRecord("1", "a")})); }
};

}  // namespace

TEST_F(TechnicalHelp, ShowsItsLinesAndTheProgramLineWhileWaiting)
{
    std::thread program([&] { showTechnicalHelp(state); });
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The link colour tells that the page is painted; the deadline keeps a page without it from
    // hanging the test.
    while (screen.foregroundAt(20, 53) != state.theme.helpLink &&
           std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(rowText(3 + 2 * i), kTechnicalText[i]) << i;
    for (int row : {1, 2, 4, 16, 18, 19, 21, 22})
        EXPECT_EQ(rowText(row), std::string(72, ' ')) << row;
    EXPECT_EQ(rowText(20), kProgramLine);
    EXPECT_EQ(screen.backgroundAt(1, 1), state.theme.helpBack);
    EXPECT_EQ(screen.backgroundAt(22, 72), state.theme.helpBack);

    // Without a key the help would go on waiting and join would block.
    screen.queueKey(Key::Escape);
    program.join();
}

TEST_F(TechnicalHelp, AnyKeyReturnsToTheForm)
{
    StandInOpener opener;
    // Inside kMakerSiteArea: 500 lies between 413 and 544, 312 between 303 and 321.
    screen.setMouse(500, 312, 1);
    screen.queueKey("q");
    showTechnicalHelp(state);
    EXPECT_EQ(rowText(3, 9, 19), "FTP-server:");
    EXPECT_EQ(rowText(20, 5, 27), "Teksteditor: End toets.");
    EXPECT_EQ(opener.targets(), std::vector<std::string>{std::string(kMakerAddress)});
}
