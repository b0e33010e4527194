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
#include "dialogs/question_box.h"

namespace fs = std::filesystem;

namespace {

class VersionRestoreTest : public ::testing::Test {
  protected:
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

    void keepVersion(const std::string& bytes)
    {
        st.server = server.address();
        st.pageFile = "pagina.html";
        writeWholeFile(folder / "versie", bytes);
        ASSERT_TRUE(keepPageVersion({st.appDataFolder, st.server, st.pageFile}, folder / "versie"));
        fs::remove(folder / "versie");
    }

    // As the main loop runs it: the question in the j/n box.
    void restore()
    {
        MessageAreaProgress progress(st);
        restorePreviousVersion(st, progress, [this] { return askYesNo(st, kRestoreQuestion); });
    }

    TestFolder folder;
    TestFolder root;
    TestFolder work;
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
    EXPECT_EQ(server.commands().find("USER"), std::string::npos);
}

TEST_F(VersionRestoreTest, AnswerNoLeavesThePage)
{
    keepVersion("vorige\n");
    screen.queueKey("n");
    restore();
    EXPECT_EQ(readWholeFile(root / "pagina.html"), "nu\n");
    EXPECT_EQ(server.commands().find("USER"), std::string::npos);
}

TEST_F(VersionRestoreTest, TheNewestVersionThatDiffersGoesBack)
{
    keepVersion("oudste\n");
    keepVersion("vorige\n");
    keepVersion("nu\n");  // kept before an upload that then failed
    screen.queueKey("j");
    restore();
    EXPECT_EQ(readWholeFile(root / "pagina.html"), "vorige\n");
    EXPECT_EQ(st.lastCycle.outcome, CycleOutcome::Uploaded);
    EXPECT_EQ(messageArea(screen), kMessageRestored);
    // The page it replaced is the newest version now.
    EXPECT_EQ(readWholeFile(pageVersions({st.appDataFolder, st.server, st.pageFile}).front()),
              "nu\n");
    EXPECT_FALSE(fs::exists(st.tempFolder / "pagina.html"));
    EXPECT_FALSE(fs::exists(st.tempFolder / "wexel.bak"));

    // Only versions equal to the page: nothing to put back.
    fs::remove_all(pageVersionsFolder({st.appDataFolder, st.server, st.pageFile}));
    keepVersion("vorige\n");
    screen.queueKey("j");
    restore();
    EXPECT_EQ(messageArea(screen), kMessageNoVersion);
    EXPECT_EQ(readWholeFile(root / "pagina.html"), "vorige\n");
}
