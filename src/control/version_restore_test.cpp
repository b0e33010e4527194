/*
 * Runs the restore as a whole cycle against an FTP test server that serves a local folder. The
 * fixture writes a settings file with one profile and a page holding "nu"; a test adds versions
 * with keepVersion, answers the question by a queued key or a callback, and runs the cycle. It
 * then judges the page's bytes in the server's folder, the message area and, in some tests, the
 * commands the server received. The answer has to be ready before the cycle starts.
 */
#include "cycle/version_restore.h"

#include <gtest/gtest.h>

#include "core/app_state.h"
#include "test_support/test_folder.h"
#include "screen/color_schemes.h"
#include "dialogs/form_keys.h"
#include "test_support/headless_screen.h"
#include "screen/text_screen.h"
#include "settings/password_codec.h"
#include "settings/settings_file.h"
#include "test_support/ftp_test_server.h"
#include "core/messages.h"
#include "cycle/page_versions.h"
#include "screen/message_area.h"
#include "control/cycle_call.h"
#include "control/cycle_questions.h"

namespace fs = std::filesystem;

namespace {

class VersionRestoreTest : public ::testing::Test {
  protected:
    // The order matters: the folders must exist before the settings file is written, the screen
    // must be set before the colour scheme is applied, and the server must run before its address
    // goes into the profile.
    void SetUp() override
    {
        st.tempFolder = folder / "temp";
        st.appDataFolder = folder / "appdata";
        fs::create_directory(st.tempFolder);
        fs::create_directory(st.appDataFolder);
        st.screen = &screen;
        st.colorScheme = 1;
        applyColorScheme(st);
        ASSERT_TRUE(server.running());
        writeWholeFile(settingsFile(st), "-Notepad.exe\r\n[colors]\r\n 1\r\n[profiles]\r\n1\r\n" +
                                             server.address() + "\r\njan\r\n" +
                                             encodedPassword("geheim") +
                                             "\r\npagina.html\r\na\r\n\r\n");
        writeWholeFile(root / "pagina.html", "nu\n");
    }

    // Versions are found by server and page name. Both are set here, because a test calls this
    // before any cycle has loaded the profile, and they must equal those in the settings file. Of
    // several calls, the last gives the newest version.
    void keepVersion(const std::string& bytes)
    {
        st.profile.server = server.address();
        st.profile.pageFile = "pagina.html";
        writeWholeFile(folder / "versie", bytes);
        ASSERT_TRUE(keepPageVersion({st.appDataFolder, st.profile.server, st.profile.pageFile},
                                    folder / "versie"));
        fs::remove(folder / "versie");
    }

    // As the main loop runs it: the question in the j/n box.
    void restore()
    {
        MessageAreaProgress progress(st);
        runCycleFor(st, CycleMode::RestorePrevious, progress, windowQuestions(st));
    }

    TestFolder folder;
    TestFolder root;
    TestFolder work;
    // Declared after root and work, because members are initialised in this order and the server
    // needs both paths.
    FtpTestServer server{root.path(), work.path()};
    TextScreen screen;
    AppState st;
};

}  // namespace

TEST_F(VersionRestoreTest, InsertThenDeleteOnTheFormAsksForTheRestore)
{
    screen.queueKey(Key::Insert);
    screen.queueKey(Key::Delete);
    bool freshFormWanted = false;
    EXPECT_EQ(runForm(st, freshFormWanted), FormCommand::Restore);
}

TEST_F(VersionRestoreTest, WithoutAVersionNothingIsAskedOrSent)
{
    restore();
    EXPECT_EQ(messageArea(screen), kMessageNoVersion);
    EXPECT_EQ(st.lastCycle.outcomeMessage, kMessageNoVersion);
    // Without USER there was no login: the lack of a version is found before the server is used.
    EXPECT_EQ(server.commands().find("USER"), std::string::npos);
}

TEST_F(VersionRestoreTest, AnswerNoLeavesThePage)
{
    keepVersion("vorige\n");
    screen.queueKey("n");
    restore();
    EXPECT_EQ(readWholeFile(root / "pagina.html"), "nu\n");
    // STOR is the FTP command that stores a file, so its absence shows that nothing was uploaded.
    EXPECT_EQ(server.commands().find("STOR"), std::string::npos);
}

// The question names the version; each further restore in the run goes one
// version further back instead of swapping the last two.
TEST_F(VersionRestoreTest, RestoresGoBackStepByStep)
{
    keepVersion("oudste\n");
    keepVersion("vorige\n");
    // Read before the first restore, since a restore adds the page it replaces as a version.
    // Newest first: kept[0] is "vorige", kept[1] is "oudste".
    const auto kept = pageVersions({st.appDataFolder, st.profile.server, st.profile.pageFile});
    std::vector<std::string> asked;
    CycleQuestions questions;
    // Notes the time shown for the version and says yes, so the test can check afterwards which
    // version each question named.
    questions.restoreVersion = [&asked](std::string_view when) {
        asked.emplace_back(when);
        return true;
    };
    const auto restoreAnswering = [&] {
        MessageAreaProgress progress(st);
        runCycleFor(st, CycleMode::RestorePrevious, progress, questions);
    };
    restoreAnswering();
    EXPECT_EQ(readWholeFile(root / "pagina.html"), "vorige\n");
    restoreAnswering();
    EXPECT_EQ(readWholeFile(root / "pagina.html"), "oudste\n");
    EXPECT_EQ(messageArea(screen), kMessageRestored);
    EXPECT_EQ(asked, (std::vector<std::string>{versionTime(kept[0]), versionTime(kept[1])}));

    // Past the oldest there is nothing further back.
    restoreAnswering();
    EXPECT_EQ(messageArea(screen), kMessageNoVersion);
    EXPECT_EQ(readWholeFile(root / "pagina.html"), "oudste\n");

    // Changed on the server since: the restore starts at the newest again.
    writeWholeFile(root / "pagina.html", "ander\n");
    restoreAnswering();
    EXPECT_EQ(readWholeFile(root / "pagina.html"), "vorige\n");
}

// The year and the seconds' place in the name show the rule: 20261215-140305 becomes day-month
// 15-12 and 14:03:05, without the year. A folder in front and a number such as -01 behind are left
// out.
TEST(VersionTimeTest, TheQuestionNamesTheVersionsDayAndTime)
{
    EXPECT_EQ(versionTime("20261215-140305"), "15-12 14:03:05");
    EXPECT_EQ(versionTime("/v/20261215-140305-01"), "15-12 14:03:05");
    EXPECT_EQ(restoreQuestion(versionTime("20261215-140305")),
              "Versie 15-12 14:03:05 terug? (j/n)");
}

// The newest version, "nu", equals the page and is passed over, so "vorige" goes back and not
// "oudste".
TEST_F(VersionRestoreTest, TheNewestVersionThatDiffersGoesBack)
{
    keepVersion("oudste\n");
    keepVersion("vorige\n");
    keepVersion("nu\n");  // kept before an upload that then failed
    screen.queueKey("j");
    restore();
    EXPECT_EQ(readWholeFile(root / "pagina.html"), "vorige\n");
    EXPECT_EQ(st.lastCycle.outcome, CycleOutcome::Restored);
    EXPECT_EQ(messageArea(screen), kMessageRestored);
    // The page it replaced is the newest version now.
    EXPECT_EQ(readWholeFile(
                  pageVersions({st.appDataFolder, st.profile.server, st.profile.pageFile}).front()),
              "nu\n");
    // Neither the page copy nor the fetched page may stay in the temporary folder after the cycle.
    EXPECT_FALSE(fs::exists(st.tempFolder / "pagina.html"));
    EXPECT_FALSE(fs::exists(st.tempFolder / "wexel.bak"));

    // Only versions equal to the page: nothing to put back.
    fs::remove_all(pageVersionsFolder({st.appDataFolder, st.profile.server, st.profile.pageFile}));
    // The older versions had to go first: "nu" and "oudste" differ from the page, which is now
    // "vorige", and one of them would have been put back.
    keepVersion("vorige\n");
    screen.queueKey("j");
    restore();
    EXPECT_EQ(messageArea(screen), kMessageNoVersion);
    EXPECT_EQ(readWholeFile(root / "pagina.html"), "vorige\n");
}
