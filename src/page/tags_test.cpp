/*
 * Checks the choice of the next free field letter and the turning of tags into markers. The
 * conversion cases build a page as lines, run convertTags() from a given first letter and compare
 * the joined bytes, so both the splitting into lines and the line ends are covered.
 */
#include "page/tags.h"

#include <gtest/gtest.h>

namespace {

std::string joined(const PageLines& lines)
{
    std::string bytes;
    for (const PageLine& line : lines)
        bytes += line.text + line.end;
    return bytes;
}

// Gives every line the same end; a case that needs mixed ends spells out its PageLine list
// instead.
PageLines linesOf(std::initializer_list<const char*> texts, const char* end = "\n")
{
    PageLines lines;
    for (const char* text : texts)
        lines.push_back({text, end});
    return lines;
}

}  // namespace

TEST(TagsTest, NextFieldLetter)
{
    struct Case {
        std::vector<std::string> page;
        int letter;
    };
    // The highest letter counts, not the last one: C before A gives D. An end marker alone counts
    // too, a cut-off marker does not, and after Z comes the next character code, '[', without
    // wrapping round.
    const Case cases[] = {
        {{"<p>niets</p>"}, 'A'},
        {{"<!-- 8746575538A1 -->", "x", "<!-- 8746575538A2 -->"}, 'B'},
        {{"<!-- 8746575538C1 -->", "<!-- 8746575538A1 -->"}, 'D'},
        {{"a <!-- 8746575538B2 --> b"}, 'C'},
        {{"<!-- 8746575538"}, 'A'},
        {{"<!-- 8746575538Z1 -->"}, '['},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextFieldLetter(c.page), c.letter) << c.page.front();
}

TEST(TagsTest, TagsBecomeMarkers)
{
    struct Case {
        const char* name;
        PageLines page;
        int first;
        std::string converted;
    };
    // A tag alone on its line leaves no empty line behind its marker. In the case without a final
    // line end, the pieces split off take the page's CR LF, while the last piece keeps its empty
    // end.
    const Case cases[] = {
        {"two pairs on lines of their own",
         linesOf({"<p>", "<wexel>", "een", "</wexel>", "<wexel>", "twee", "</wexel>", "</p>"}), 'A',
         "<p>\n<!-- 8746575538A1 -->\neen\n<!-- 8746575538A2 -->\n<!-- 8746575538B1 -->\ntwee\n"
         "<!-- 8746575538B2 -->\n</p>\n"},
        {"indent before the tag stays", linesOf({"    <wexel>", "x", "    </wexel>"}), 'C',
         "    <!-- 8746575538C1 -->\nx\n    <!-- 8746575538C2 -->\n"},
        {"text after a start tag becomes the field's first line",
         linesOf({"<p><wexel>Hallo", "wereld", "</wexel></p>"}), 'A',
         "<p><!-- 8746575538A1 -->\nHallo\nwereld\n<!-- 8746575538A2 --></p>\n"},
        {"both tags on one line", linesOf({"<p><wexel>Hallo</wexel></p>"}, "\r\n"), 'A',
         "<p><!-- 8746575538A1 -->\r\nHallo\r\n<!-- 8746575538A2 --></p>\r\n"},
        {"end tag, then a start tag on one line",
         linesOf({"<wexel>", "a", "</wexel> en <wexel>", "b", "</wexel>"}), 'A',
         "<!-- 8746575538A1 -->\na\n<!-- 8746575538A2 -->\n en <!-- 8746575538B1 -->\nb\n"
         "<!-- 8746575538B2 -->\n"},
        {"text before an end tag stays on the marker line", linesOf({"<wexel>", "a", "b</wexel>"}),
         'A', "<!-- 8746575538A1 -->\na\nb<!-- 8746575538A2 -->\n"},
        {"last line without a line end",
         {{"<p>", "\r\n"}, {"<wexel>x</wexel>", ""}},
         'A',
         "<p>\r\n<!-- 8746575538A1 -->\r\nx\r\n<!-- 8746575538A2 -->"},
        {"only the first tag of a kind in a line counts", linesOf({"<wexel><wexel>", "</wexel>"}),
         'A', "<!-- 8746575538A1 -->\n<wexel>\n<!-- 8746575538A2 -->\n"},
    };
    // Joining makes a piece with the wrong line end fail just as a wrong text does.
    for (const Case& c : cases)
        EXPECT_EQ(joined(convertTags(c.page, c.first)), c.converted) << c.name;
}
