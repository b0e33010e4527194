/*
 * Checks the previews through their file: choices are written and read back, and a file made by
 * hand shows which lines count. Each test works in a folder of its own.
 */
#include "settings/page_previews.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "test_support/test_folder.h"

// Writes three profiles and then the first one again, which must change that profile only.
TEST(PagePreviewsTest, EachProfileKeepsItsOwnChoice)
{
    TestFolder folder;
    const auto file = pagePreviewsFile(folder.path());
    const PreviewProfileKey first{"ftp.a.nl/www", "jan", "index.html", "A"};
    const PreviewProfileKey second{"ftp.a.nl/www", "jan", "index.html", "B"};
    // Tabs, "%" and code page 437 bytes in values read back as they were.
    const PreviewProfileKey odd{"ftp.b.nl", "p%20\tq", "caf\x82.html", "A"};

    // The file does not exist yet, so the default choice comes back.
    EXPECT_EQ(readPagePreview(file, first), PagePreview{});
    ASSERT_TRUE(writePagePreview(file, first, {true, "https://a.nl/index.html"}));
    ASSERT_TRUE(writePagePreview(file, second, {false, "https://a.nl/"}));
    ASSERT_TRUE(writePagePreview(file, odd, {true, "https://b.nl/caf\x82%41.html"}));
    ASSERT_TRUE(writePagePreview(file, first, {false, "https://a.nl/index.html"}));

    EXPECT_EQ(readPagePreview(file, first), (PagePreview{false, "https://a.nl/index.html"}));
    EXPECT_EQ(readPagePreview(file, second), (PagePreview{false, "https://a.nl/"}));
    EXPECT_EQ(readPagePreview(file, odd), (PagePreview{true, "https://b.nl/caf\x82%41.html"}));
    // Only the server differs from `first`, which is enough to make it another profile.
    EXPECT_EQ(readPagePreview(file, {"ftp.a.nl", "jan", "index.html", "A"}), PagePreview{});
    // The form's letter as typed and the cycle's upper case are one profile.
    EXPECT_EQ(readPagePreview(file, {"ftp.a.nl/www", "jan", "index.html", "b"}),
              (PagePreview{false, "https://a.nl/"}));
}

TEST(PagePreviewsTest, DamagedLinesAreLeftOut)
{
    TestFolder folder;
    const auto file = pagePreviewsFile(folder.path());
    // On Windows the program's own folder lies inside the settings folder.
    std::filesystem::create_directories(file.parent_path());
    // The second line has an unknown first word and the third only five fields; both name the
    // profile asked for or part of it. The last line counts, though it ends in a bare LF.
    writeWholeFile(file, "# kop\r\n"
                         "misschien\thttps://x\ts\tu\tp\tA\r\n"
                         "aan\thttps://x\ts\tu\tp\r\n"
                         "aan\thttps://y\ts\tu\tp\tA\n");
    EXPECT_EQ(readPagePreview(file, {"s", "u", "p", "A"}), (PagePreview{true, "https://y"}));
}
