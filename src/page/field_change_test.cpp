#include "page/field_change.h"

#include <gtest/gtest.h>

#include "test_support/test_folder.h"

namespace {

std::string pageWith(const std::string& field, const std::string& outside = "<p>voet</p>\n")
{
    return "<html>\n<!-- 8746575538A1 -->\n" + field + "<!-- 8746575538A2 -->\n" + outside +
           "</html>\n";
}

}  // namespace

// The other person's change to the field is named by its first changed
// line; a change outside the field, or none, is no change of the field.
TEST(FieldChangeTest, TheOtherChangeIsNamedByItsFirstChangedLine)
{
    struct Case {
        const char* name;
        std::string base;
        std::string current;
        std::optional<std::string> change;
    };
    const Case cases[] = {
        {"same", pageWith("Hallo<br>\nWereld\n"), pageWith("Hallo<br>\nWereld\n"), std::nullopt},
        {"outside only", pageWith("Hallo<br>\nWereld\n"),
         pageWith("Hallo<br>\nWereld\n", "<p>nieuwe voet</p>\n"), std::nullopt},
        {"second line", pageWith("Hallo<br>\nWereld\n"), pageWith("Hallo<br>\n  Aarde  \n"),
         "Aarde"},
        {"line added", pageWith("Hallo\n"), pageWith("Hallo<br>\n<br>\nNieuw\n"), "Nieuw"},
        {"emptied", pageWith("Hallo\n"), pageWith(""), ""},
        {"line ends only", pageWith("Hallo\n"), pageWith("Hallo\r\n"), "Hallo"},
        {"field gone", pageWith("Hallo\n"), "<html>\n</html>\n", ""},
    };
    for (const Case& c : cases) {
        TestFolder folder;
        writeWholeFile(folder / "basis.html", c.base);
        writeWholeFile(folder / "nu.html", c.current);
        EXPECT_EQ(otherFieldChange(folder / "basis.html", folder / "nu.html", "A"), c.change)
            << c.name;
    }
}

// An edit kept by an earlier version has no base: sending it always asks,
// naming the field as it is.
TEST(FieldChangeTest, WithoutABaseTheFieldCountsAsChanged)
{
    TestFolder folder;
    writeWholeFile(folder / "nu.html", pageWith("\nHallo<br>\nWereld\n"));
    EXPECT_EQ(otherFieldChange(folder / "weg.html", folder / "nu.html", "A"), "Hallo");
}
