/*
 * Compares the page lines that convertEditedLines builds with the expected ones. The first test
 * writes the edit lines by hand; the other two wrap a field in markers, take its edit lines and
 * indent from extractFieldLines and convert them back, first for fields that return unchanged,
 * then for fields that do not.
 */
#include "page/edited_text.h"

#include <gtest/gtest.h>

#include "page/field_extraction.h"

namespace {
using Lines = std::vector<std::string>;
}

TEST(ConvertEditedTextTest, EditedLinesBecomePageLines)
{
    struct Case {
        const char* name;
        const char* indent;
        Lines edit;
        Lines page;
    };
    // The final empty line adds no break: "a" and two empty lines give "a" with one break. A typed
    // break alone on its line is dropped, but an empty line after it appends a second one, and the
    // pair is kept.
    const Case cases[] = {
        {"text line followed by text line", "", {"a", "b", ""}, {"a", "b"}},
        {"one empty line between", "", {"Hello", "", "World", ""}, {"Hello<br>", "World"}},
        {"k empty lines between", "", {"a", "", "", "", "b", ""}, {"a<br><br><br>", "b"}},
        {"last text line before the final empty line", "", {"a", ""}, {"a"}},
        {"last text line, an empty line, the final one", "", {"a", "", ""}, {"a<br>"}},
        {"one blank line before the first text", "", {"", "a", ""}, {"", "a"}},
        {"n blank lines before the first text", "  ", {"", "  ", "", "a", ""}, {"  <br><br>", "a"}},
        {"completely empty", "    ", {""}, {"    "}},
        {"only blank lines", "", {"", "", ""}, {"<br><br>"}},
        {"indented lines", "    ", {"    a", "", "    b", ""}, {"    a<br>", "    b"}},
        {"a line holding only the indent",
         "    ",
         {"    a", "    ", "", "b", ""},
         {"    a<br>", "    <br>", "b"}},
        {"a typed <br> before text", "", {"a", "<br>", "b", ""}, {"a", "b"}},
        {"a typed <br> before the final line", "", {"a", "<br>", ""}, {"a"}},
        {"a typed <br> before an empty line and text",
         "",
         {"a", "<br>", "", "b", ""},
         {"a", "<br><br>", "b"}},
        {"file without its final empty line", "", {"a", "b"}, {"a", "b"}},
        {"no lines at all", "", {}, {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(convertEditedLines(c.edit, c.indent), c.page) << c.name;
}

TEST(ConvertEditedTextTest, UnchangedEditGivesTheFieldBack)
{
    // Breaks stand only at line ends after text, and each line already starts with the field's
    // indent, so nothing is lost on the way.
    const std::vector<Lines> fields = {
        {"Hello<br>", "World"},
        {"een<br><br>", "twee", "drie<br>", "vier"},
        {"    a<br>", "    b"},
        {"zonder regeleinde"},
    };
    for (const Lines& field : fields) {
        Lines page = {"<!-- 8746575538A1 -->"};
        page.insert(page.end(), field.begin(), field.end());
        page.push_back("<!-- 8746575538A2 -->");
        const FieldExtraction extracted = extractFieldLines(page, "A");
        EXPECT_EQ(convertEditedLines(extracted.editLines, extracted.fieldIndent), field)
            << field.front();
    }
}

TEST(ConvertEditedTextTest, DocumentedRoundTripExceptions)
{
    struct Case {
        const char* name;
        Lines field;
        Lines back;
    };
    // The first field gives the edit lines "a", "", "b", "", the same as if the break stood behind
    // "a", so the conversion cannot tell the two apart. In the last, extraction already puts the
    // two-blank indent before "b".
    const Case cases[] = {
        {"a <br> alone joins the line before", {"a", "<br>", "b"}, {"a<br>", "b"}},
        {"a <br> at the very start is lost", {"<br>", "a"}, {"", "a"}},
        {"a later line gains the indent", {"  a<br>", "b"}, {"  a<br>", "  b"}},
    };
    for (const Case& c : cases) {
        Lines page = {"<!-- 8746575538A1 -->"};
        page.insert(page.end(), c.field.begin(), c.field.end());
        page.push_back("<!-- 8746575538A2 -->");
        const FieldExtraction extracted = extractFieldLines(page, "A");
        EXPECT_EQ(convertEditedLines(extracted.editLines, extracted.fieldIndent), c.back) << c.name;
    }
}
