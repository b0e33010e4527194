#include "transfer/fetch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "core/app_state.h"
#include "test_support/test_folder.h"
#include "test_support/headless_screen.h"
#include "test_support/ftp_test_server.h"

TEST(FetchTest, FetchFillsTheRepliesAndLeavesNoScriptOrLog)
{
    TestFolder temp;
    TestFolder root;
    TestFolder work;
    TextScreen screen;
    std::filesystem::create_directories(root / "site");
    writeWholeFile(root / "site" / "pagina.html", "<p>hoi</p>\r\n");
    FtpTestServer server(root.path(), work.path());
    ASSERT_TRUE(server.running());

    AppState st;
    st.tempFolder = temp.path();
    st.screen = &screen;
    st.server = server.address() + "//site/";
    st.userName = "jan";
    st.password = "geheim";
    st.pageFile = "pagina.html";
    writeWholeFile(temp / "wexel.001", "oude tekst\n");

    fetchPage(st);
    EXPECT_EQ(st.getReply, "quit");
    EXPECT_EQ(st.loginReply, "type ascii");
    EXPECT_EQ(st.server, server.address() + "/site");
    EXPECT_EQ(readWholeFile(temp / "pagina.html"), "<p>hoi</p>\r\n");
    for (const char* gone : {"wexel.ans", "wexel.004", "wexel.001"})
        EXPECT_FALSE(std::filesystem::exists(temp / gone)) << gone;

    st.password = "fout";
    fetchPage(st);
    EXPECT_NE(st.loginReply.find("Login"), std::string::npos);
    EXPECT_NE(st.loginReply.find("failed"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(temp / "pagina.html"));
    EXPECT_EQ(uploadPage(st, ChangedPage::PutFieldIntoNewPage), UploadResult::Failed);
}

TEST(FetchTest, FetchFailureMessages)
{
    TextScreen screen;
    AppState st;
    st.screen = &screen;
    struct Case {
        const char* getReply;
        const char* message;
    };
    const Case cases[] = {
        {"I won't open a connection to host (x)", "             Ophalen mislukt                "},
        {"550 p.html: No such file or directory", "          Bestand niet gevonden             "},
        {"quit", "                                            "},
    };
    for (const Case& c : cases) {
        screen.clearScreen();
        st.fetchStatus = 0;
        st.getReply = c.getReply;
        reportFetchFailure(st);
        std::string area;
        for (int column = 25; column <= 68; ++column)
            area += static_cast<char>(screen.charAt(11, column));
        EXPECT_EQ(area, c.message);
        EXPECT_EQ(st.fetchStatus, 1);
    }
}

TEST(FetchTest, TheMessageAreaSaysTheProgramIsBusyWhileTransfersRun)
{
    TestFolder temp;
    TestFolder appData;
    TestFolder root;
    TestFolder work;
    TextScreen screen;
    writeWholeFile(root / "pagina.html", std::string(3000, 'x') + "\n");
    // A slow server: the page comes in three blocks, 0.4 s apart.
    FtpTestServer server(root.path(), work.path(), {"--slow-retr", "0.4", "--retr-block", "1001"});
    ASSERT_TRUE(server.running());
    AppState st;
    st.tempFolder = temp.path();
    st.appDataFolder = appData.path();
    st.screen = &screen;
    st.server = server.address();
    st.userName = "jan";
    st.password = "geheim";
    st.pageFile = "pagina.html";

    // What the message area shows, seen from another thread as the window's
    // would see it.
    std::atomic<bool> done = false;
    std::set<std::string> seen;
    std::thread watcher([&] {
        while (!done) {
            seen.insert(messageArea(screen));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    fetchPage(st);
    std::filesystem::rename(temp / "pagina.html", temp / "wexel.bak");
    writeWholeFile(temp / "pagina.html", "edited\n");
    // As from a server that gives no time: the check before the upload
    // fetches the page again, as slowly.
    st.fetchedTime = -1;
    const UploadResult result = uploadPage(st, ChangedPage::Refuse);
    done = true;
    watcher.join();
    EXPECT_EQ(result, UploadResult::Uploaded);
    EXPECT_TRUE(seen.contains(kMessageFetching));
    EXPECT_TRUE(seen.contains(kMessageSaving));
    EXPECT_EQ(messageArea(screen), std::string(44, ' '));
}
