/*
 * Tests how a remote page name becomes a local file name, and that work files and the page copy
 * land directly in the temporary folder.
 */
#include "transfer/work_files.h"

#include <gtest/gtest.h>

#include "core/app_state.h"

TEST(WorkFilesTest, LocalPageNameStaysAPlainFileName)
{
    struct Case {
        const char* pageFile;
        const char* local;
    };
    // Both "/" and "\" end a folder. When nothing usable follows the last one, the name is
    // "wexel.page"; "wexel.ini" and "wexel.001" gain "page-", while "wexel.html" shows that
    // beginning with "wexel." is no clash by itself.
    const Case cases[] = {
        {"index.html", "index.html"},
        {"my page.html", "my page.html"},
        {"site/pages/index.html", "index.html"},
        {"../index.html", "index.html"},
        {"../../etc/passwd", "passwd"},
        {"/abs/path/page.htm", "page.htm"},
        {"C:\\pages\\page.htm", "page.htm"},
        {"", "wexel.page"},
        {".", "wexel.page"},
        {"..", "wexel.page"},
        {"site/..", "wexel.page"},
        {"folder/", "wexel.page"},
        {"wexel.ini", "page-wexel.ini"},
        {"x/wexel.001", "page-wexel.001"},
        {"wexel.html", "wexel.html"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(localPageName(c.pageFile), c.local) << "page file: " << c.pageFile;
}

TEST(WorkFilesTest, PathsLieInTheTemporaryFolder)
{
    AppState st;
    st.tempFolder = "/tmp/wexel-test";
    st.pageFile = "../../up/page.html";
    EXPECT_EQ(workFile(st, "wexel.001"), std::filesystem::path("/tmp/wexel-test/wexel.001"));
    EXPECT_EQ(localPageCopy(st), std::filesystem::path("/tmp/wexel-test/page.html"));
    EXPECT_EQ(localPageCopy(st).parent_path(), st.tempFolder);
}
