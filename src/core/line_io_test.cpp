/*
 * Runs LineReader and LineWriter against real files in a test folder. The reader tests write raw
 * bytes, read them back line by line and compare both the text and the line end found. The writer
 * tests compare the bytes on disk only after close(), because written lines wait in a buffer until
 * then.
 */
#include "core/line_io.h"

#include "test_support/test_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

namespace {

struct Line {
    std::string text;
    std::string end;
    bool operator==(const Line&) const = default;
};

// atEnd() is asked before each read, so an empty file gives no lines, while a last line without an
// end still gives one, with end "".
std::vector<Line> walk(const std::filesystem::path& path)
{
    LineReader reader(path);
    std::vector<Line> lines;
    while (!reader.atEnd()) {
        Line line;
        line.text = reader.readLine(line.end);
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

TEST(LineReader, LineEndsTable)
{
    // The length 3 is needed: without it the string would stop at the NUL and hold only "a".
    const std::string nul("a\0b", 3);
    // 3 << 20 is 3145728 bytes, 48 read blocks of 65536, so readLineInto must join one line from
    // many fills.
    const std::string longLine(3 << 20, 'x');
    // A CR as the last byte of a read block, its LF in the next one.
    const std::string split(65535, 'y');
    struct Case {
        std::string name;
        std::string bytes;
        std::vector<Line> lines;
    } cases[] = {
        {"empty file", "", {}},
        {"CR LF", "a\r\nb\r\n", {{"a", "\r\n"}, {"b", "\r\n"}}},
        {"LF", "a\nb\n", {{"a", "\n"}, {"b", "\n"}}},
        {"CR only", "a\rb\r", {{"a", "\r"}, {"b", "\r"}}},
        {"mixed", "a\r\n\rb\n\nc", {{"a", "\r\n"}, {"", "\r"}, {"b", "\n"}, {"", "\n"}, {"c", ""}}},
        {"no final line end", "last", {{"last", ""}}},
        {"LF CR is two ends", "a\n\rb", {{"a", "\n"}, {"", "\r"}, {"b", ""}}},
        {"NUL and high bytes", nul + "\xE9\xFF\r\n", {{nul + "\xE9\xFF", "\r\n"}}},
        {"megabyte line", longLine + "\r\nz", {{longLine, "\r\n"}, {"z", ""}}},
        {"CR LF across blocks", split + "\r\nq\r\n", {{split, "\r\n"}, {"q", "\r\n"}}},
        {"CR at block end, no LF", split + "\rq", {{split, "\r"}, {"q", ""}}},
    };
    TestFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeWholeFile(dir / "f", c.bytes);
        EXPECT_TRUE(walk(dir / "f") == c.lines);
    }
}

TEST(LineReader, ReadingPastTheEndGivesEmptyLines)
{
    TestFolder dir;
    writeWholeFile(dir / "f", "one\r\n");
    LineReader reader(dir / "f");
    EXPECT_FALSE(reader.atEnd());
    EXPECT_EQ(reader.readLine(), "one");
    EXPECT_TRUE(reader.atEnd());
    // Starts filled, so the check below proves that readLine clears it even when no byte is left.
    std::string end = "x";
    EXPECT_EQ(reader.readLine(end), "");
    EXPECT_EQ(end, "");
    EXPECT_EQ(reader.readLine(), "");
    EXPECT_TRUE(reader.atEnd());
}

TEST(LineReader, MissingFileIsAtEndAtOnce)
{
    TestFolder dir;
    LineReader reader(dir / "missing");
    EXPECT_FALSE(reader.isOpen());
    EXPECT_NE(reader.openError(), 0);
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(reader.readLine(), "");
}

TEST(LineWriter, LinesEndWithCrLfAndRawBytesStayRaw)
{
    TestFolder dir;
    LineWriter writer(dir / "f");
    ASSERT_TRUE(writer.isOpen());
    writer.writeLine("-Notepad.exe");
    writer.writeLine("");
    writer.write(std::string("raw\0\xFF\n", 6));
    // Larger than the 65536-byte write block, so write() flushes the buffered lines first and then
    // passes this one straight to the file; the order must survive that.
    writer.writeLine(std::string(200000, 'b'));
    ASSERT_TRUE(writer.close());
    EXPECT_EQ(readWholeFile(dir / "f"), "-Notepad.exe\r\n\r\n" + std::string("raw\0\xFF\n", 6) +
                                            std::string(200000, 'b') + "\r\n");
    EXPECT_EQ(permissionBits(dir / "f"), 0600u);
}

TEST(LineWriter, SharedAccessAndAppend)
{
    TestFolder dir;
    {
        LineWriter writer(dir / "f", LineWriter::Mode::Create, FileAccess::Shared);
        writer.writeLine("a");
        ASSERT_TRUE(writer.close());
    }
    // umask can only be read by setting it, so it is set to 0 and put back at once. With a mask of
    // 022 the file below must have mode 0644.
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(permissionBits(dir / "f"), 0666u & ~static_cast<unsigned>(mask));
    LineWriter writer(dir / "f", LineWriter::Mode::Append);
    writer.writeLine("b");
    ASSERT_TRUE(writer.close());
    EXPECT_EQ(readWholeFile(dir / "f"), "a\r\nb\r\n");
}

TEST(LineWriter, FailureIsReportedAtClose)
{
    TestFolder dir;
    // A folder in the file's place makes the open fail even for root, whom permission bits would
    // not stop.
    std::filesystem::create_directory(dir / "d");
    LineWriter writer(dir / "d");
    EXPECT_FALSE(writer.isOpen());
    // The failed open already set failed_, so close() returns false whatever becomes of this line.
    writer.writeLine("lost");
    EXPECT_FALSE(writer.close());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "d"));
}
