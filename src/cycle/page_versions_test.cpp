/*
 * Checks how versions of a page are stored: the folder names made from server and page, the limit
 * on their number with their order and permissions, and the extension a copy gets.
 */
#include "cycle/page_versions.h"

#include <gtest/gtest.h>

#include "platform/folders.h"
#include "test_support/test_folder.h"

namespace fs = std::filesystem;

TEST(PageVersionsTest, ServerAndPageNamesBecomeSafeFolderNames)
{
    struct Case {
        std::string name;
        std::string folder;
    };
    // A dot is escaped only at the start of a name, which is enough to break "..". The empty name
    // becomes a bare "%", which no other name can give, since a real "%" turns into "%25".
    const Case cases[] = {
        {"pagina.html", "pagina.html"},
        {"ftp.voorbeeld.nl:2121/www", "ftp.voorbeeld.nl%3A2121%2Fwww"},
        {"../../etc/passwd", "%2E.%2F..%2Fetc%2Fpasswd"},
        {"..", "%2E."},
        {".", "%2E"},
        {".verborgen", "%2Everborgen"},
        {"", "%"},
        {"C:\\map\\a b.html", "C%3A%5Cmap%5Ca%20b.html"},
        {"caf\xE9", "caf%E9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(safeFolderName(c.name), c.folder) << c.name;

    // Long names are cut, and two that share their beginning still differ.
    const std::string a = std::string(300, 'x') + "a";
    const std::string b = std::string(300, 'x') + "b";
    // The 301 bytes are cut to 83; a dash and 16 hash digits bring the name to exactly 100. The
    // hash covers the whole name, so the last letter still counts.
    EXPECT_LE(safeFolderName(a).size(), 100u);
    EXPECT_NE(safeFolderName(a), safeFolderName(b));
}

TEST(PageVersionsTest, NewestTwentyAreKeptOwnerOnly)
{
    TestFolder appData;
    TestFolder temp;
    const VersionedPage versioned{appData.path(), "ftp.voorbeeld.nl/www/", "../pagina.html"};
    EXPECT_TRUE(pageVersions(versioned).empty());

    // 21 versions, most of them within the same second.
    for (int i = 1; i <= 21; ++i) {
        // Each version gets a page file of its own: a version may be a hard link to it, and
        // writing one file again in place would change the versions already kept.
        const fs::path page = temp / ("page" + std::to_string(i));
        writeWholeFile(page, "versie " + std::to_string(i) + "\n");
        ASSERT_TRUE(keepPageVersion(versioned, page));
    }
    // Within one second the names run from no count to "-01", "-02" and on, and their order must
    // still be that of keeping. So versions[0] holds "versie 21" and versions[19] "versie 2"; the
    // first was removed.
    const std::vector<fs::path> versions = pageVersions(versioned);
    ASSERT_EQ(versions.size(), 20u);
    for (std::size_t i = 0; i < versions.size(); ++i)
        EXPECT_EQ(readWholeFile(versions[i]), "versie " + std::to_string(21 - i) + "\n");

    const fs::path folder = pageVersionsFolder(versioned);
    // The slash at the end of the server field is gone from the folder name.
    EXPECT_EQ(folder, ownFilesFolder(appData.path()) / "versies" / "ftp.voorbeeld.nl%2Fwww" /
                          "%2E.%2Fpagina.html");
    for (const fs::path& level : {folder, folder.parent_path(), folder.parent_path().parent_path()})
        EXPECT_EQ(permissionBits(level), 0700u) << level;
    EXPECT_EQ(permissionBits(versions.front()), 0600u);
    EXPECT_EQ(versions.front().extension(), ".html");
}

// A kept copy opened by hand finds a program: the page's own extension
// when it is a plain one, else ".txt".
TEST(PageVersionsTest, KeptCopiesEndInAnExtensionThatOpens)
{
    // Only the part after the last dot counts, with its case kept. A space in it, nothing after
    // the dot, or a name that merely starts with a dot gives ".txt".
    const std::pair<const char*, const char*> cases[] = {
        {"pagina.html", ".html"},  {"www/index.PHP", ".PHP"}, {"nieuws", ".txt"},
        {"archief.tar.gz", ".gz"}, {"raar.ht ml", ".txt"},    {"punt.", ".txt"},
        {".htaccess", ".txt"},
    };
    for (const auto& [page, extension] : cases)
        EXPECT_EQ(openableExtension(page), extension) << page;
}
