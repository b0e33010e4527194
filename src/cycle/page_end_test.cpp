/*
 * Checks the search for a lost end with pairs of a kept version and a fetched page, from small
 * cuts to pages larger than one piece of the reading.
 */
#include "cycle/page_end.h"

#include <gtest/gtest.h>

#include "test_support/test_folder.h"

namespace {

// The closing tag is in capitals, so cases that depend on it also need the search to ignore case.
const std::string kWhole = "<html><body>\n<!-- 8746575538A1 -->\nHallo\n<!-- 8746575538A2 -->\n"
                           "<p>rest</p>\n</body>\n</HTML>\n";

TEST(PageEndTest, AnEndTheLastVersionHadIsMissed)
{
    struct Case {
        const char* name;
        std::string version;
        std::string page;
        std::string fieldId;
        bool lacks;
    };
    // Still holds both markers of field A; only </html> is gone. The next cut loses the end marker
    // as well.
    const std::string cutAfterField = kWhole.substr(0, kWhole.find("<p>"));
    const std::string cutInField = kWhole.substr(0, kWhole.find("Hallo"));
    // 200 KiB takes several pieces of 64 KiB. In the split case the first piece ends in "</h" and
    // the second starts with "tml>".
    const std::string endless(200 * 1024, 'x');
    const Case cases[] = {
        {"whole page", kWhole, kWhole, "A", false},
        {"cut after the field", kWhole, cutAfterField, "A", true},
        {"cut in the field", kWhole, cutInField, "A", true},
        {"the whole-page cycle has no field", kWhole, cutAfterField, "", true},
        {"</html> in another case", kWhole, cutAfterField + "</Html>", "A", false},
        {"the version never had an end", cutInField, cutInField.substr(0, 10), "A", false},
        {"another field's end does not count", kWhole, cutInField + "</html>", "B", false},
        // An end split between two pieces of the reading is still found.
        {"large pages", endless + kWhole, std::string(64 * 1024 - 3, 'x') + "</html>", "", false},
        {"large page cut", endless + kWhole, endless, "", true},
    };
    TestFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeWholeFile(folder / "version", c.version);
        writeWholeFile(folder / "page", c.page);
        EXPECT_EQ(lacksEndOfVersion(folder / "page", folder / "version", c.fieldId), c.lacks);
    }
    // Without a version there is nothing to compare with.
    EXPECT_FALSE(lacksEndOfVersion(folder / "page", folder / "none", "A"));
}

}  // namespace
