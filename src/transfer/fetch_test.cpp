#include "transfer/fetch.h"

#include <gtest/gtest.h>

#include "control/app_state.h"
#include "platform/test_folder.h"
#include "screen/text_screen.h"
#include "transfer/ftp_test_server.h"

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
