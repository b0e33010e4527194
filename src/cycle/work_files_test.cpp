/*
 * Pins how a page file's path is cut down to a plain name for the local copy, and how the working
 * files built around that name stay apart. The first test feeds paths to localPageName; the second
 * sends a climbing path through workFilesFor and compares the results.
 */
#include "cycle/work_files.h"

#include <gtest/gtest.h>

TEST(WorkFilesTest, LocalPageNameStaysAPlainFileName)
{
    struct Case {
        const char* pageFile;
        const char* local;
    };
    // Both kinds of slash separate folders: "C:\\pages\\page.htm" gives "page.htm". A last part
    // that is empty, "." or ".." becomes "wexel.page".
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

TEST(WorkFilesTest, EveryRoleHasAFileOfItsOwnInTheTemporaryFolder)
{
    const std::filesystem::path temp = "/tmp/wexel-test";
    const WorkFiles files = workFilesFor(temp, "../../up/page.html");
    const std::filesystem::path all[] = {files.pageCopy,    files.fetchedPage,  files.editFile,
                                         files.rebuiltPage, files.uneditedCopy, files.refetchedPage,
                                         files.keptBase};
    EXPECT_EQ(files.pageCopy, temp / "page.html");
    EXPECT_EQ(files.editFile, temp / "wexel.001");
    // Starting at i + 1 compares each pair once; equal paths would let one role overwrite
    // another's file.
    for (std::size_t i = 0; i < std::size(all); ++i) {
        EXPECT_EQ(all[i].parent_path(), temp) << all[i];
        for (std::size_t j = i + 1; j < std::size(all); ++j)
            EXPECT_NE(all[i], all[j]);
    }
}
