#include "control/version_restore.h"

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
#include "transfer/outcome_messages.h"
#include "transfer/page_versions.h"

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
        ASSERT_TRUE(keepPageVersion(st, folder / "versie"));
        fs::remove(folder / "versie");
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
    restorePreviousVersion(st);
    EXPECT_EQ(messageArea(screen), kMessageNoVersion);
    EXPECT_EQ(st.outcomeMessage, kMessageNoVersion);
    EXPECT_EQ(server.commands().find("USER"), std::string::npos);
}

TEST_F(VersionRestoreTest, AnswerNoLeavesThePage)
{
    keepVersion("vorige\n");
    screen.queueKey("n");
    restorePreviousVersion(st);
    EXPECT_EQ(readWholeFile(root / "pagina.html"), "nu\n");
    EXPECT_EQ(server.commands().find("USER"), std::string::npos);
}

TEST_F(VersionRestoreTest, TheNewestVersionThatDiffersGoesBack)
{
    keepVersion("oudste\n");
    keepVersion("vorige\n");
    keepVersion("nu\n");  // kept before an upload that then failed
    screen.queueKey("j");
    restorePreviousVersion(st);
    EXPECT_EQ(readWholeFile(root / "pagina.html"), "vorige\n");
    EXPECT_EQ(st.cycleOutcome, CycleOutcome::Uploaded);
    EXPECT_EQ(messageArea(screen), kMessageRestored);
    // The page it replaced is the newest version now.
    EXPECT_EQ(readWholeFile(pageVersions(st).front()), "nu\n");
    EXPECT_FALSE(fs::exists(st.tempFolder / "pagina.html"));
    EXPECT_FALSE(fs::exists(st.tempFolder / "wexel.bak"));

    // Only versions equal to the page: nothing to put back.
    fs::remove_all(pageVersionsFolder(st));
    keepVersion("vorige\n");
    screen.queueKey("j");
    restorePreviousVersion(st);
    EXPECT_EQ(messageArea(screen), kMessageNoVersion);
    EXPECT_EQ(readWholeFile(root / "pagina.html"), "vorige\n");
}
