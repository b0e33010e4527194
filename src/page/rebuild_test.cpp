/*
 * Pins down how the lines between a marker pair are swapped for new ones and how the verdict on a
 * change is reached. The first two tests work in memory on pages cut up by split(); joined() glues
 * a result back together, so whole pages compare as strings, line ends included. The last test
 * goes through files in a temporary folder, because rebuildPage() reads both the page and the edit
 * file from disk.
 */
#include "page/rebuild.h"

#include <gtest/gtest.h>

#include "test_support/test_folder.h"

namespace {

// Adds no separator of its own, so a wrong or lost line end shows up as a difference in the bytes.
std::string joined(const PageLines& lines)
{
    std::string bytes;
    for (const PageLine& line : lines)
        bytes += line.text + line.end;
    return bytes;
}

// The inverse of joined(): LF, CR LF and a lone CR each end a line, and text after the last end
// becomes a line with an empty end. "a\r\nb" gives {"a", "\r\n"} and {"b", ""}.
PageLines split(const std::string& bytes)
{
    PageLines lines;
    PageLine line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' || bytes[i] == '\r') {
            // CR LF is one end: the ++i steps over the LF, which would otherwise be read as an
            // extra empty line.
            line.end = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'
                           ? (++i, "\r\n")
                           : std::string(1, bytes[i]);
            lines.push_back(line);
            line = {};
        } else {
            line.text += bytes[i];
        }
    }
    // A page that closes with a line end gets no empty line after it.
    if (!line.text.empty())
        lines.push_back(line);
    return lines;
}

}  // namespace

TEST(RebuildPageTest, EverythingOutsideTheFieldStaysByteForByte)
{
    struct Case {
        const char* name;
        std::string page;
        std::vector<std::string> field;
        std::string rebuilt;
    };
    // In the mixed case the old "x" ended in LF, yet the new "y" takes the CR LF of the
    // start-marker line, and the lone CR behind the end marker stays.
    const Case cases[] = {
        {"LF page",
         "<html>\n  <p><!-- 8746575538A1 --> kop\nHallo<br>\nWereld\nstaart <!-- "
         "8746575538A2 --></p>\n</html>",
         {"Hallo<br>", "Aarde"},
         "<html>\n  <p><!-- 8746575538A1 --> kop\nHallo<br>\nAarde\nstaart <!-- "
         "8746575538A2 --></p>\n</html>"},
        {"CR LF page",
         "<html>\r\n<!-- 8746575538A1 -->\r\nHallo\r\n<!-- 8746575538A2 -->\r\n</html>\r\n",
         {"Dag<br>", "allemaal"},
         "<html>\r\n<!-- 8746575538A1 -->\r\nDag<br>\r\nallemaal\r\n<!-- 8746575538A2 "
         "-->\r\n</html>\r\n"},
        {"mixed ends outside the field are kept",
         "a\r\nb\n<!-- 8746575538A1 -->\r\nx\n<!-- 8746575538A2 -->\rc\n",
         {"y"},
         "a\r\nb\n<!-- 8746575538A1 -->\r\ny\r\n<!-- 8746575538A2 -->\rc\n"},
        {"only the first pair of the letter",
         "<!-- 8746575538A1 -->\nx\n<!-- 8746575538A2 -->\n<!-- 8746575538A1 -->\nz\n<!-- "
         "8746575538A2 -->\n",
         {"y"},
         "<!-- 8746575538A1 -->\ny\n<!-- 8746575538A2 -->\n<!-- 8746575538A1 -->\nz\n<!-- "
         "8746575538A2 -->\n"},
        {"empty field gets lines",
         "<!-- 8746575538A1 -->\n<!-- 8746575538A2 -->\n",
         {"nieuw"},
         "<!-- 8746575538A1 -->\nnieuw\n<!-- 8746575538A2 -->\n"},
    };
    for (const Case& c : cases) {
        const auto rebuilt = rebuildPageLines(split(c.page), "A", c.field);
        // ASSERT leaves the test here, because the next line dereferences the optional.
        ASSERT_TRUE(rebuilt.has_value()) << c.name;
        EXPECT_EQ(joined(*rebuilt), c.rebuilt) << c.name;
    }
}

TEST(RebuildPageTest, NoLineIsLostWhenAMarkerIsMissing)
{
    // A start without an end, no marker at all, and an end before its start: each must give
    // nothing instead of a page cut off at the marker.
    for (const char* page : {"<!-- 8746575538A1 -->\nx\nlaatste regel\n", "geen markers\n",
                             "<!-- 8746575538A2 -->\n<!-- 8746575538A1 -->\n"}) {
        EXPECT_FALSE(rebuildPageLines(split(page), "A", {"y"}).has_value()) << page;
    }
}

// The rebuild reads the page once and judges the change itself; its verdict
// must be that of comparing the two files afterwards.
TEST(RebuildPageTest, RebuildTellsTheChangeAsComparingThePagesWould)
{
    TestFolder temp;
    struct Case {
        const char* page;
        const char* edit;
        PageComparison result;
    };
    // A blank line closes a paragraph in the edit text, so "Hallo\n\nWereld\n\n" stands for the
    // page lines "Hallo<br>" and "Wereld" and counts as unchanged.
    const Case cases[] = {
        {"x\n<!-- 8746575538A1 -->\nHallo\n<!-- 8746575538A2 -->\ny", "Hallo\n\n",
         PageComparison::Unchanged},
        {"x\r\n<!-- 8746575538A1 -->\r\nHallo<br>\r\nWereld\r\n<!-- 8746575538A2 -->\r\n",
         "Hallo\n\nWereld\n\n", PageComparison::Unchanged},
        // old lines with LF inside a CR LF page: line ends alone are no change
        {"<!-- 8746575538A1 -->\r\nHallo\n<!-- 8746575538A2 -->\r\n", "Hallo\n\n",
         PageComparison::Unchanged},
        {"<!-- 8746575538A1 -->\nHallo\n<!-- 8746575538A2 -->\n", "Dag\n\n",
         PageComparison::Changed},
        {"<!-- 8746575538A1 -->\nHallo\n<!-- 8746575538A2 -->\n", "Hallo\nWereld\n\n",
         PageComparison::Changed},
        {"<!-- 8746575538A1 -->\nHallo\nWereld\n<!-- 8746575538A2 -->\n", "Hallo\n\n",
         PageComparison::Changed},
        {"<!-- 8746575538A1 -->\n<!-- 8746575538A2 -->\n", "Hallo\n\n", PageComparison::Changed},
        // a new line that looks like the end marker is still a new line
        {"<!-- 8746575538A1 -->\nHallo\n<!-- 8746575538A2 -->\n",
         "Hallo\n<!-- 8746575538A2 -->\n\n", PageComparison::Changed},
    };
    for (const Case& c : cases) {
        writeWholeFile(temp / "pagina.html", c.page);
        writeWholeFile(temp / "wexel.001", c.edit);
        const auto comparison =
            rebuildPage(temp / "pagina.html", {"A", temp / "wexel.001", ""}, temp / "wexel.002");
        ASSERT_TRUE(comparison.has_value()) << c.page;
        EXPECT_EQ(*comparison, c.result) << c.page << " / " << c.edit;
        // Must follow rebuildPage(), which writes wexel.002; this is the independent comparison
        // the verdict is held against.
        EXPECT_EQ(comparePages(temp / "wexel.002", temp / "pagina.html"), c.result)
            << c.page << " / " << c.edit;
    }
}
