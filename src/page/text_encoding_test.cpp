/*
 * Checks detection and conversion of text encodings in both directions: page bytes on their way to
 * the editor, and the editor's saved bytes on their way back. The larger tests walk a table in a
 * loop and attach the row's name to a failure, so a new rule usually needs only a new row.
 * Detection and conversion are first tried apart and in memory, on whole texts and on single-byte
 * chunks. A round trip then joins them, and the file tests repeat it on disk, where each
 * conversion rewrites the file that the next step reads.
 */
#include "page/text_encoding.h"

#include <gtest/gtest.h>

#include "test_support/test_folder.h"

namespace {

using E = TextEncoding;

// Gives a failed comparison a readable name, since a scoped enum has no text form of its own. The
// callers wrap one side in std::string so that contents are compared; two plain char pointers
// would be compared by address.
const char* nameOf(TextEncoding encoding)
{
    switch (encoding) {
    case E::Utf8: return "UTF-8";
    case E::Utf16LE: return "UTF-16LE";
    case E::Utf16BE: return "UTF-16BE";
    case E::Windows1252: return "Windows-1252";
    case E::Iso8859_15: return "ISO-8859-15";
    case E::AsIs: return "as is";
    }
    // Reached only by a value outside the enumerators. With no default label above, a compiler
    // that checks switches can point out an enumerator added later.
    return "?";
}

}  // namespace

// The rows cover the order of precedence: a byte-order mark, a meta charset, UTF-8 validity, then
// Windows-1252. Some set two of these against each other, such as a declared utf-8 followed by the
// stray byte E9, where the declaration wins although the bytes are not valid UTF-8.
TEST(TextEncodingTest, PageEncodingIsDetected)
{
    struct Case {
        const char* name;
        std::string page;
        TextEncoding encoding;
        std::size_t mark;
    };
    // Longer than the 1024 bytes searched for a declaration. With the three bytes of the p tag
    // before it, the meta tag starts at offset 1103, so that row falls through to the UTF-8 check.
    const std::string padding(1100, ' ');
    // UTF-16 text holds zero bytes, so those rows pass a length; without it the little-endian text
    // would end after three bytes.
    const Case cases[] = {
        {"UTF-8 mark", "\xEF\xBB\xBF<p>caf\xC3\xA9</p>", E::Utf8, 3},
        {"UTF-16 LE mark", std::string("\xFF\xFE<\0p\0", 6), E::Utf16LE, 2},
        {"UTF-16 BE mark", std::string("\xFE\xFF\0<\0p", 6), E::Utf16BE, 2},
        {"mark beats a meta", "\xEF\xBB\xBF<meta charset=\"iso-8859-1\">", E::Utf8, 3},
        {"meta charset", "<meta charset=\"utf-8\"><p>caf\xE9", E::Utf8, 0},
        {"meta charset unquoted, upper case", "<META CHARSET=ISO-8859-1>", E::Windows1252, 0},
        {"http-equiv content",
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-15\">",
         E::Iso8859_15, 0},
        {"latin1 label", "<meta charset='latin1'>", E::Windows1252, 0},
        {"us-ascii label", "<meta charset=\"us-ascii\">", E::Windows1252, 0},
        {"windows-1252 label", "<meta charset=\"windows-1252\">", E::Windows1252, 0},
        {"other encoding: as is", "<meta charset=\"shift_jis\"><p>\x82\xA0", E::AsIs, 0},
        {"UTF-16 declared in a byte page reads as UTF-8", "<meta charset=\"utf-16\">", E::Utf8, 0},
        {"meta beyond the first 1024 bytes is not looked at",
         "<p>" + padding + "<meta charset=\"iso-8859-15\"><p>caf\xC3\xA9", E::Utf8, 0},
        {"charset in a description is no declaration",
         "<meta name=\"x\" content=\"about charset\"><p>\xE9", E::Windows1252, 0},
        {"no declaration, valid UTF-8", "<p>caf\xC3\xA9 \xF0\x9F\x98\x80</p>", E::Utf8, 0},
        {"no declaration, pure ASCII", "<p>plain</p>", E::Utf8, 0},
        {"no declaration, invalid UTF-8", "<p>caf\xE9</p>", E::Windows1252, 0},
        {"overlong form is invalid", "<p>\xC0\xAF</p>", E::Windows1252, 0},
        {"encoded surrogate is invalid", "<p>\xED\xA0\x80</p>", E::Windows1252, 0},
        {"cut-off sequence at the end is invalid", "<p>caf\xC3", E::Windows1252, 0},
    };
    for (const Case& c : cases) {
        const DetectedEncoding found = detectPageEncoding(c.page);
        EXPECT_EQ(nameOf(found.encoding), std::string(nameOf(c.encoding))) << c.name;
        EXPECT_EQ(found.byteOrderMark, c.mark) << c.name;
    }
}

// The row with the iso-8859-15 tag would follow that declaration if it were a page. In an edit
// file the tag is only text, and the invalid byte E9 leads to Windows-1252. An empty file counts
// as valid UTF-8 without a mark.
TEST(TextEncodingTest, EditFileEncodingIgnoresMetaTags)
{
    struct Case {
        const char* name;
        std::string bytes;
        TextEncoding encoding;
        std::size_t mark;
    };
    const Case cases[] = {
        {"UTF-8 mark", "\xEF\xBB\xBFtekst", E::Utf8, 3},
        {"UTF-16 LE mark", std::string("\xFF\xFEt\0", 4), E::Utf16LE, 2},
        {"UTF-16 BE mark", std::string("\xFE\xFF\0t", 4), E::Utf16BE, 2},
        {"valid UTF-8", "caf\xC3\xA9", E::Utf8, 0},
        {"Windows-1252 bytes", "caf\xE9 \x80", E::Windows1252, 0},
        {"a meta in the edited text says nothing", "<meta charset=\"iso-8859-15\">\xE9",
         E::Windows1252, 0},
        {"empty file", "", E::Utf8, 0},
    };
    for (const Case& c : cases) {
        const DetectedEncoding found = detectEditFileEncoding(c.bytes);
        EXPECT_EQ(nameOf(found.encoding), std::string(nameOf(c.encoding))) << c.name;
        EXPECT_EQ(found.byteOrderMark, c.mark) << c.name;
    }
}

// Chunks of one byte cut the marks, tags and multi-byte characters at every possible place. In the
// third page C3 awaits a continuation byte and a later chunk brings an angle bracket instead, so
// the validator has to remember its state between feeds.
TEST(TextEncodingTest, DetectionFedInSmallChunksGivesTheSameAnswer)
{
    const std::string pages[] = {
        "<meta charset=\"iso-8859-15\"><p>\xA4</p>",
        "<p>caf\xC3\xA9 \xF0\x9F\x98\x80</p>",
        "<p>caf\xC3</p>",
        "\xEF\xBB\xBF<p>x</p>",
    };
    for (const std::string& page : pages) {
        EncodingDetector detector(EncodingDetector::Kind::Page);
        // The loop does not ask settled(), so bytes fed after the answer is fixed must leave it
        // unchanged, as with the text after the UTF-8 mark.
        for (char c : page)
            detector.feed(std::string_view(&c, 1));
        const DetectedEncoding chunked = detector.finish();
        const DetectedEncoding whole = detectPageEncoding(page);
        EXPECT_EQ(chunked.encoding, whole.encoding) << page;
        EXPECT_EQ(chunked.byteOrderMark, whole.byteOrderMark) << page;
    }
}

// Malformed input is never dropped in these rows: a stray byte in UTF-8 is read as Windows-1252,
// and a lone surrogate or odd last byte in UTF-16 becomes U+FFFD, written EF BF BD.
TEST(TextEncodingTest, TextIsConverted)
{
    // The texts are std::string because some hold zero bytes. A literal is split where a letter
    // from a to f follows a hex escape, since the escape would otherwise take that letter in as
    // another digit.
    struct Case {
        const char* name;
        std::string in;
        TextEncoding from;
        TextEncoding to;
        std::string out;
    };
    // In the broken-off row E2 82 wants a third byte but meets x, so both are read as
    // Windows-1252: E2 is U+00E2, written C3 A2, and 82 is U+201A, written E2 80 9A. The surrogate
    // pair D83D DE00 gives 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, which is 128512, the number
    // in the emoji's reference.
    const Case cases[] = {
        // Into the editor.
        {"Windows-1252 letters", "caf\xE9 \xEB", E::Windows1252, E::Utf8, "caf\xC3\xA9 \xC3\xAB"},
        {"Windows-1252 0x80-0x9F", "\x80\x8A\x93\x94\x99\x9F", E::Windows1252, E::Utf8,
         "\xE2\x82\xAC\xC5\xA0\xE2\x80\x9C\xE2\x80\x9D\xE2\x84\xA2\xC5\xB8"},
        {"Windows-1252 holes keep their control", "\x81\x9D", E::Windows1252, E::Utf8,
         "\xC2\x81\xC2\x9D"},
        {"ISO-8859-15 euro and S caron", "\xA4\xA6\xBD", E::Iso8859_15, E::Utf8,
         "\xE2\x82\xAC\xC5\xA0\xC5\x93"},
        {"ISO-8859-15 keeps the rest of Latin-1", "\xE9\xFF", E::Iso8859_15, E::Utf8,
         "\xC3\xA9\xC3\xBF"},
        {"stray byte in a UTF-8 page", "caf\xE9 ok \xC3\xA9", E::Utf8, E::Utf8,
         "caf\xC3\xA9 ok \xC3\xA9"},
        {"sequence broken off by an ASCII byte", "\xE2\x82x", E::Utf8, E::Utf8,
         "\xC3\xA2\xE2\x80\x9Ax"},
        // Back from the editor.
        {"UTF-16 LE with a surrogate pair", std::string("a\0\x3D\xD8\x00\xDE\r\0\n\0", 10),
         E::Utf16LE, E::Utf8, "a\xF0\x9F\x98\x80\r\n"},
        {"UTF-16 BE with a surrogate pair", std::string("\0a\xD8\x3D\xDE\x00", 6), E::Utf16BE,
         E::Utf8, "a\xF0\x9F\x98\x80"},
        {"UTF-16 lone high surrogate",
         std::string("\x3D\xD8"
                     "a\0",
                     4),
         E::Utf16LE, E::Utf8,
         "\xEF\xBF\xBD"
         "a"},
        {"UTF-16 odd last byte", std::string("a\0b", 3), E::Utf16LE, E::Utf8, "a\xEF\xBF\xBD"},
        {"UTF-8 into a Windows-1252 page", "caf\xC3\xA9 \xE2\x82\xAC", E::Utf8, E::Windows1252,
         "caf\xE9 \x80"},
        {"character Windows-1252 lacks",
         "\xC5\x82\xC3\xB3"
         "d\xC5\xBA",
         E::Utf8, E::Windows1252,
         "&#322;\xF3"
         "d&#378;"},
        {"emoji into Windows-1252", "\xF0\x9F\x98\x80", E::Utf8, E::Windows1252, "&#128512;"},
        {"UTF-8 into ISO-8859-15", "\xE2\x82\xAC \xC5\xA0", E::Utf8, E::Iso8859_15, "\xA4 \xA6"},
        {"currency sign ISO-8859-15 lacks", "\xC2\xA4", E::Utf8, E::Iso8859_15, "&#164;"},
        {"UTF-16 into ISO-8859-15", std::string("\xAC\x20", 2), E::Utf16LE, E::Iso8859_15, "\xA4"},
        {"Windows-1252 edit into a UTF-8 page", "\xE9\xEB", E::Windows1252, E::Utf8,
         "\xC3\xA9\xC3\xAB"},
        {"whole page into UTF-16", "a\xC3\xA9", E::Utf8, E::Utf16BE, std::string("\0a\0\xE9", 4)},
        // Bytes that stay.
        {"as is", "\x82\xA0\xE9", E::AsIs, E::Utf8, "\x82\xA0\xE9"},
        {"into as is", "\xEF\xBB\xBFx", E::Utf8, E::AsIs, "\xEF\xBB\xBFx"},
        {"Windows-1252 to itself", "\x81\xE9&#1;", E::Windows1252, E::Windows1252, "\x81\xE9&#1;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(convertText(c.in, c.from, c.to), c.out) << c.name;
}

// Text that is opened and saved unchanged must return byte for byte. For a single-byte encoding
// this needs each byte to have its own character, including Windows-1252 holes such as 81, which
// travel as control characters.
TEST(TextEncodingTest, UntouchedRoundTripGivesTheSameBytes)
{
    std::string everyByte;
    // The counter is an int because an unsigned char would wrap to 0 before reaching 256 and the
    // loop would never end.
    for (int b = 1; b < 256; ++b)
        everyByte.push_back(static_cast<char>(b));
    struct Case {
        const char* name;
        std::string bytes;
        TextEncoding page;
    };
    const Case cases[] = {
        {"Windows-1252, every byte", everyByte, E::Windows1252},
        {"ISO-8859-15, every byte", everyByte, E::Iso8859_15},
        {"UTF-8", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 &#322;", E::Utf8},
        {"UTF-16 LE", std::string("a\0\x3D\xD8\x00\xDE", 6), E::Utf16LE},
        {"as is", "\x82\xA0\xE9", E::AsIs},
    };
    for (const Case& c : cases) {
        const std::string forEditor = pageTextForEditor(c.bytes, c.page);
        // Four rows are detected as UTF-8 here. The as-is bytes 82 A0 E9 are not valid UTF-8 and
        // count as Windows-1252, which makes no difference because AsIs on the page's side passes
        // them unchanged.
        const TextEncoding saved = detectEditFileEncoding(forEditor).encoding;
        EXPECT_EQ(editedTextForPage(forEditor, saved, c.page), c.bytes) << c.name;
    }
}

// One byte at a time makes the converter hold up to three bytes of the UTF-8 emoji between calls,
// and in UTF-16 first half a unit, then a high surrogate waiting for its low one.
TEST(TextEncodingTest, CharacterCutBetweenChunksIsKept)
{
    const std::string utf8 = "x\xF0\x9F\x98\x80y\xC3\xA9";
    const std::string utf16(std::string("\x3D\xD8\x00\xDE"
                                        "a\0",
                                        6));
    struct Case {
        std::string in;
        TextEncoding from;
    };
    for (const Case& c : {Case{utf8, E::Utf8}, Case{utf16, E::Utf16LE}}) {
        // The expected text comes from convertText itself, so this shows only that chunking
        // changes nothing; the values are checked in TextIsConverted.
        const std::string whole = convertText(c.in, c.from, E::Utf8);
        TextConverter converter(c.from, E::Utf8);
        std::string chunked;
        for (char byte : c.in)
            converter.convert(std::string_view(&byte, 1), chunked);
        converter.finish(chunked);
        EXPECT_EQ(chunked, whole);
    }
}

TEST(TextEncodingTest, FilesAreRewrittenForTheEditorAndBack)
{
    struct Case {
        const char* name;
        std::string page;        // the fetched page, for its encoding
        std::string file;        // the edit file as extracted
        bool withMark;           // the platform's editor wants a mark
        std::string forEditor;   // what the editor gets
        std::string saved;       // what the editor saved
        bool wholePage;          // the whole page was edited
        std::string backInPage;  // what goes into the page
    };
    // The label iso-8859-1 is read as Windows-1252.
    const std::string latin = "<meta charset=\"iso-8859-1\">";
    // The whole-page rows lose their mark on the way to the editor and get it back from the last
    // argument of convertEditFileForPage. In the shift_jis row nothing is converted: no mark is
    // added although one is wanted, and the mark the editor saved stays.
    const Case cases[] = {
        {"Windows-1252 page, Linux editor", latin, "caf\xE9\n", false, "caf\xC3\xA9\n",
         "caf\xC3\xA9 \xC5\x82\n", false, "caf\xE9 &#322;\n"},
        {"Windows-1252 page, Windows editor", latin, "caf\xE9\r\n", true,
         "\xEF\xBB\xBF"
         "caf\xC3\xA9\r\n",
         "\xEF\xBB\xBF"
         "caf\xC3\xA9!\r\n",
         false, "caf\xE9!\r\n"},
        {"UTF-8 page, editor saved UTF-16 LE", "<p>x</p>", "x\n", false, "x\n",
         std::string("\xFF\xFE\xE9\0\n\0", 6), false, "\xC3\xA9\n"},
        {"UTF-8 page, editor saved UTF-16 BE", "<p>x</p>", "x\n", false, "x\n",
         std::string("\xFE\xFF\0\xE9\0\n", 6), false, "\xC3\xA9\n"},
        {"UTF-8 page, editor saved Windows-1252", "<p>x</p>", "x\n", false, "x\n", "\xE9\xEB\n",
         false, "\xC3\xA9\xC3\xAB\n"},
        {"whole page with a mark keeps it", "\xEF\xBB\xBF<p>x</p>", "\xEF\xBB\xBF<p>x</p>", false,
         "<p>x</p>", "<p>y</p>", true, "\xEF\xBB\xBF<p>y</p>"},
        {"whole UTF-16 page", std::string("\xFF\xFE<\0p\0>\0", 8),
         std::string("\xFF\xFE<\0p\0>\0", 8), false, "<p>", "<p>\xC3\xA9", true,
         std::string("\xFF\xFE<\0p\0>\0\xE9\0", 10)},
        {"other encoding stays byte for byte", "<meta charset=\"shift_jis\">", "\x82\xA0\n", true,
         "\x82\xA0\n", "\xEF\xBB\xBF\x82\xA0\n", false, "\xEF\xBB\xBF\x82\xA0\n"},
    };
    for (const Case& c : cases) {
        TestFolder folder;
        const auto file = folder / "wexel.001";
        const DetectedEncoding page = detectPageEncoding(c.page);
        writeWholeFile(file, c.file);
        // ASSERT ends the test at the first failed rewrite, since the contents compared next would
        // then mean nothing.
        ASSERT_TRUE(convertFileForEditor(file, page, c.withMark)) << c.name;
        EXPECT_EQ(readWholeFile(file), c.forEditor) << c.name;
        // Plays the editor's save by replacing the contents. The page's encoding was detected
        // before this and is passed on, because the saved bytes show only what the editor chose.
        writeWholeFile(file, c.saved);
        ASSERT_TRUE(convertEditFileForPage(file, page, c.wholePage)) << c.name;
        EXPECT_EQ(readWholeFile(file), c.backInPage) << c.name;
    }
}

// A file that cannot be read must come back as false or an empty optional, so that a caller can
// tell it from an empty file, which has a valid answer.
TEST(TextEncodingTest, MissingFileIsReported)
{
    TestFolder folder;
    const DetectedEncoding page{E::Windows1252, 0};
    EXPECT_FALSE(convertFileForEditor(folder / "missing", page, false));
    EXPECT_FALSE(convertEditFileForPage(folder / "missing", page, false));
    EXPECT_FALSE(detectPageEncodingOfFile(folder / "missing").has_value());
}
