/*
 * Checks both ways of taking a field out of a page: from lines in memory, and from a page file
 * into an edit file. The tables cover how breaks split a field into edit lines, which indent is
 * carried over, and how markers are found, counted or missing. The file tests write a page into a
 * temporary folder and look at the returned status and at the edit file, line ends included.
 */
#include "page/field_extraction.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "test_support/test_folder.h"

namespace {

using Lines = std::vector<std::string>;

// Start and end marker differ only in the digit after the field letter: 1 opens the field, 2
// closes it.
const std::string kStartA = "<!-- 8746575538A1 -->";
const std::string kEndA = "<!-- 8746575538A2 -->";

// A page with field a holding `field`, between a head and a tail line.
Lines pageWithFieldA(const Lines& field)
{
    // The head and tail lines hold no marker, so they may neither show up among the edit lines nor
    // change fieldsPresent.
    Lines page = {"<html>", kStartA};
    page.insert(page.end(), field.begin(), field.end());
    page.push_back(kEndA);
    page.push_back("</html>");
    return page;
}

}  // namespace

TEST(FieldExtractionTest, FieldLinesBecomeEditLines)
{
    struct Case {
        const char* name;
        Lines field;
        Lines edit;
        const char* indent;
    };
    // The end marker adds one empty edit line, which is why even an empty field gives one. In
    // "text<br>more" the break closes "text" and leaves an empty line before "more". The indent is
    // taken from the first break line that has one: "a<br>" leaves it empty, so "  b<br>" sets it
    // to two blanks and "c" gains them. Text before a break that is nothing but the indent is
    // dropped, leaving just the empty line.
    const Case cases[] = {
        {"text then <br>, next line", {"Hello<br>", "World"}, {"Hello", "", "World", ""}, ""},
        {"text followed by <br>", {"text<br>"}, {"text", "", ""}, ""},
        {"<br> alone", {"<br>"}, {"", ""}, ""},
        {"text <br> more text", {"text<br>more"}, {"text", "", "more", ""}, ""},
        {"text <br> <br>", {"text<br><br>"}, {"text", "", "", ""}, ""},
        {"text without <br>", {"text"}, {"text", ""}, ""},
        {"empty field", {}, {""}, ""},
        {"indent of the first <br> line goes to every line",
         {"    a<br>", "b", "    "},
         {"    a", "", "    b", "    ", ""},
         "    "},
        {"tabs and blanks as indent",
         {"\t a<br>", "b<br>c"},
         {"\t a", "", "\t b", "", "\t c", ""},
         "\t "},
        {"an empty indent lets the next <br> line try again",
         {"a<br>", "  b<br>", "c"},
         {"a", "", "  b", "", "  c", ""},
         "  "},
        {"a line holding only the indent before <br>",
         {"  x<br>", "  <br>"},
         {"  x", "", "", ""},
         "  "},
    };
    for (const Case& c : cases) {
        const FieldExtraction result = extractFieldLines(pageWithFieldA(c.field), "A");
        EXPECT_TRUE(result.found) << c.name;
        EXPECT_FALSE(result.unterminated) << c.name;
        EXPECT_EQ(result.editLines, c.edit) << c.name;
        EXPECT_EQ(result.fieldIndent, c.indent) << c.name;
        EXPECT_EQ(result.fieldsPresent, "A") << c.name;
    }
}

TEST(FieldExtractionTest, MarkersFoundAndMissing)
{
    struct Case {
        const char* name;
        Lines page;
        const char* fieldId;
        bool found;
        bool unterminated;
        const char* fieldsPresent;
        Lines edit;
    };
    // The highest marker character starts at "@", just below "A" in ASCII. A digit sorts lower and
    // leaves it alone, while "a" sorts higher and replaces it, although the search for field A
    // itself minds the case. Lines inside a field are copied without a marker scan, so the Z
    // marker there is plain text. Marker lines are left out whole, with the other HTML on them.
    const Case cases[] = {
        {"no markers", {"<html>", "<p>hi</p>", "</html>"}, "A", false, false, "@", {}},
        {"markers A and C, field B asked",
         {kStartA, "x", kEndA, "<!-- 8746575538C1 -->", "y", "<!-- 8746575538C2 -->"},
         "B",
         false,
         false,
         "C",
         {}},
        {"markers with other HTML on their lines",
         {"<p><!-- 8746575538A1 --> kop", "tekst", "staart <!-- 8746575538A2 --></p>"},
         "A",
         true,
         false,
         "A",
         {"tekst", ""}},
        {"lower-case markers are never found",
         {"<!-- 8746575538a1 -->", "x", "<!-- 8746575538a2 -->"},
         "A",
         false,
         false,
         "a",
         {}},
        {"a digit as field letter is found but not counted",
         {"<!-- 874657553811 -->", "x", "<!-- 874657553812 -->"},
         "1",
         true,
         false,
         "@",
         {"x", ""}},
        // The merge puts the text back into the first field of a letter
        // alone, so only that one may be edited.
        {"only the first field of the same letter is copied",
         {kStartA, "een", kEndA, "midden", kStartA, "twee", kEndA},
         "A",
         true,
         false,
         "A",
         {"een", ""}},
        {"a second field of the letter without its end marker is left alone",
         {kStartA, "een", kEndA, kStartA, "twee"},
         "A",
         true,
         false,
         "A",
         {"een", ""}},
        {"start marker as the last line", {"x", kStartA}, "A", true, true, "A", {}},
        {"start marker without end marker",
         {kStartA, "een", "twee", "</html>"},
         "A",
         true,
         true,
         "A",
         {}},
        {"end marker on the last line",
         {kStartA, "een", kEndA},
         "A",
         true,
         false,
         "A",
         {"een", ""}},
        {"the marker scan skips field lines",
         {kStartA, "<!-- 8746575538Z1 -->", kEndA},
         "A",
         true,
         false,
         "A",
         {"<!-- 8746575538Z1 -->", ""}},
    };
    for (const Case& c : cases) {
        const FieldExtraction result = extractFieldLines(c.page, c.fieldId);
        EXPECT_EQ(result.found, c.found) << c.name;
        EXPECT_EQ(result.unterminated, c.unterminated) << c.name;
        EXPECT_EQ(result.fieldsPresent, c.fieldsPresent) << c.name;
        if (!c.unterminated) {
            EXPECT_EQ(result.editLines, c.edit) << c.name;
        }
    }
}

TEST(ExtractFieldToFileTest, WritesTheEditFile)
{
    TestFolder temp;
    // The page has CRLF line ends, but the edit file gets the editor's own. Four are expected:
    // after "Hello", for the break's empty line, after "World", and for the empty line that the
    // end marker adds.
    writeWholeFile(temp / "pagina.html",
                   "<p>\r\n" + kStartA + "\r\nHello<br>\r\nWorld\r\n" + kEndA + "\r\n</p>\r\n");
    const std::string end(editorLineEnd());
    const FieldFile field = extractFieldToFile(temp / "pagina.html", "A", temp / "wexel.001");
    EXPECT_EQ(field.status, FieldFile::Status::Found);
    EXPECT_EQ(readWholeFile(temp / "wexel.001"), "Hello" + end + end + "World" + end + end);
    EXPECT_EQ(field.fieldsPresent, "A");
}

TEST(ExtractFieldToFileTest, WhatThePageHolds)
{
    using Status = FieldFile::Status;
    struct Case {
        const char* name;
        const char* page;  // nullptr: no page at all
        Status status;
        const char* fieldsPresent;
    };
    // A page of zero bytes counts as NoPage, just like a missing one. NotFound follows from an
    // edit file that stayed empty: a field that is found writes at least the line end from its end
    // marker.
    const Case cases[] = {
        {"no page", nullptr, Status::NoPage, "@"},
        {"empty page", "", Status::NoPage, "@"},
        {"no markers", "<p>geen markers</p>\n", Status::NotFound, "@"},
        {"other field", "<!-- 8746575538C1 -->\nx\n<!-- 8746575538C2 -->\n", Status::NotFound, "C"},
        {"no end marker", "<!-- 8746575538A1 -->\nHello\n</html>\n", Status::Unterminated, "A"},
    };
    for (const Case& c : cases) {
        TestFolder temp;
        if (c.page)
            writeWholeFile(temp / "pagina.html", c.page);
        const FieldFile field = extractFieldToFile(temp / "pagina.html", "A", temp / "wexel.001");
        EXPECT_EQ(field.status, c.status) << c.name;
        EXPECT_EQ(field.fieldsPresent, c.fieldsPresent) << c.name;
        // An unterminated field is not edited: nothing of it reaches the editor.
        if (c.status == Status::Unterminated) {
            // "Hello" and the line after it were already written when the page ran out, so the
            // edit file has to be emptied afterwards.
            EXPECT_EQ(readWholeFile(temp / "wexel.001"), "") << c.name;
        }
    }
}
