/*
 * Tests the file operations on real files, each test in a TestFolder of its own. Most check the
 * bytes left behind and, where it matters, the permission bits and the number of folder entries,
 * which would show a forgotten temporary file. Failing calls are tested for what they leave alone
 * as much as for their result.
 */
#include "platform/files.h"

#include "test_support/test_folder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(Files, CopyReplacesTargetWithOwnerOnlyCopy)
{
    TestFolder dir;
    // The length 6 is given because the text holds a zero byte, where a plain literal would end.
    // The zero, CR LF and 0xFF show that no byte is translated.
    writeWholeFile(dir / "from", std::string("a\0b\r\n\xff", 6));
    writeWholeFile(dir / "to", "old content that is longer");
    // The target starts readable by all, so 0600 afterwards proves that the copy brought its own
    // permissions.
    fs::permissions(dir / "to", fs::perms(0644));
    ASSERT_TRUE(copyFile(dir / "from", dir / "to"));
    EXPECT_EQ(readWholeFile(dir / "to"), std::string("a\0b\r\n\xff", 6));
    EXPECT_EQ(permissionBits(dir / "to"), 0600u);
    // Just "from" and "to": the sibling that carried the copy is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

TEST(Files, FailedCopyKeepsTarget)
{
    TestFolder dir;
    writeWholeFile(dir / "to", "keep");
    EXPECT_FALSE(copyFile(dir / "missing", dir / "to"));
    EXPECT_EQ(readWholeFile(dir / "to"), "keep");

    // The copy cannot take the target's place: a folder stands there, which
    // no rights let a file replace. It stays, and no half copy is left.
    fs::create_directory(dir / "taken");
    // The file inside shows that the folder was neither replaced nor emptied.
    writeWholeFile(dir / "taken/inside", "keep");
    writeWholeFile(dir / "from", "new");
    EXPECT_FALSE(copyFile(dir / "from", dir / "taken"));
    EXPECT_EQ(readWholeFile(dir / "taken/inside"), "keep");
    // "to", "taken" and "from"; a sibling left by the failed rename would make it 4.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 3);
}

TEST(Files, MoveReplacesAndRemovesSource)
{
    TestFolder dir;
    writeWholeFile(dir / "from", "new");
    writeWholeFile(dir / "to", "old");
    ASSERT_TRUE(moveFile(dir / "from", dir / "to"));
    EXPECT_EQ(readWholeFile(dir / "to"), "new");
    EXPECT_FALSE(fs::exists(dir / "from"));
    // The source is gone after the first move, so the second fails and must leave the target as it
    // is.
    EXPECT_FALSE(moveFile(dir / "from", dir / "to"));
    EXPECT_EQ(readWholeFile(dir / "to"), "new");
}

TEST(Files, RemoveOfMissingFileIsNoError)
{
    TestFolder dir;
    writeWholeFile(dir / "f", "x");
    EXPECT_TRUE(removeFile(dir / "f"));
    // The second call finds no file and still succeeds.
    EXPECT_TRUE(removeFile(dir / "f"));
    EXPECT_FALSE(fs::exists(dir / "f"));
}

TEST(Files, CanOpenForReading)
{
    TestFolder dir;
    // An empty file can be opened too: reading is not tried, only the open.
    writeWholeFile(dir / "f", "");
    fs::create_directory(dir / "d");
    EXPECT_TRUE(canOpenForReading(dir / "f"));
    EXPECT_FALSE(canOpenForReading(dir / "d"));
    EXPECT_FALSE(canOpenForReading(dir / "none"));
}

TEST(Files, OutputFileCreateReplacesOldFileAndLink)
{
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need extra rights on Windows";
#endif
    TestFolder dir;
    writeWholeFile(dir / "victim", "untouched");
    // "out" is a link to "victim". Create mode removes the link itself, so the bytes go to a new
    // file and "victim" keeps its own.
    fs::create_symlink(dir / "victim", dir / "out");
    OutputFile out;
    ASSERT_EQ(out.open(dir / "out"), 0);
    ASSERT_TRUE(out.write("abc", 3));
    ASSERT_TRUE(out.close());
    EXPECT_EQ(readWholeFile(dir / "victim"), "untouched");
    EXPECT_FALSE(fs::is_symlink(dir / "out"));
    EXPECT_EQ(readWholeFile(dir / "out"), "abc");
    EXPECT_EQ(permissionBits(dir / "out"), 0600u);
}

TEST(Files, OutputFileAppendsAndReportsFailure)
{
    TestFolder dir;
    writeWholeFile(dir / "f", "ab");
    OutputFile out;
    ASSERT_EQ(out.open(dir / "f", OutputFile::Mode::Append), 0);
    // The result is not looked at here, since close() below answers for the write as well.
    out.write("cd", 2);
    EXPECT_TRUE(out.close());
    EXPECT_EQ(readWholeFile(dir / "f"), "abcd");

    fs::create_directory(dir / "d");
    OutputFile onFolder;
    // A folder cannot be replaced by an output file. After the failed open the object can still be
    // used: write and close just return false.
    EXPECT_NE(onFolder.open(dir / "d"), 0);
    EXPECT_FALSE(onFolder.write("x", 1));
    EXPECT_FALSE(onFolder.close());
}

TEST(Files, WriteFileAtomically)
{
    TestFolder dir;
    writeWholeFile(dir / "f", "old");
    ASSERT_TRUE(writeFileAtomically(dir / "f", "new\r\n"));
    EXPECT_EQ(readWholeFile(dir / "f"), "new\r\n");
    EXPECT_EQ(permissionBits(dir / "f"), 0600u);
}

TEST(Files, FileNamesFromTheProgramsBytes)
{
    TestFolder dir;
    // 0x82 is the code page 437 byte of "é".
    const fs::path path = fileInFolder(dir.path(), "caf\x82.html");
#ifdef _WIN32
    EXPECT_EQ(path.filename().wstring(), L"caf\u00e9.html");
#else
    EXPECT_EQ(path.filename().string(), "caf\x82.html");
#endif
    ASSERT_TRUE(writeFileAtomically(path, "x"));
    EXPECT_EQ(readWholeFile(path), "x");
    // The path separator tells the platform at run time, so one line covers both line ends.
    EXPECT_EQ(editorLineEnd(), fs::path::preferred_separator == '\\' ? "\r\n" : "\n");
}

TEST(Files, DesktopTextIsThePlatformEditorsEncoding)
{
#ifdef _WIN32
    // Two bytes for á and three for € each become a single byte.
    EXPECT_EQ(desktopTextFromUtf8("\xC3\xA1 \xE2\x82\xAC a"),
              "\xE1 \x80 a");  // á € a in Windows-1252
#else
    EXPECT_EQ(desktopTextFromUtf8("\xC3\xA1 \xE2\x82\xAC a"), "\xC3\xA1 \xE2\x82\xAC a");
#endif
}

// A work file is left to the system's cache; its bytes and the renames are
// the same as those of a flushed file.
TEST(Files, WorkFilesWriteCopyAndReplaceAsFlushedOnes)
{
    TestFolder folder;
    OutputFile out;
    ASSERT_EQ(out.open(folder / "werk", OutputFile::Mode::Create, FileAccess::OwnerOnly,
                       Durability::WorkFile),
              0);
    // Four bytes with a bare LF: a text-mode write on Windows would make it CR LF, and the
    // comparison below would fail.
    EXPECT_TRUE(out.write("abc\n", 4));
    EXPECT_TRUE(out.close());
    EXPECT_TRUE(
        copyFile(folder / "werk", folder / "kopie", FileAccess::OwnerOnly, Durability::WorkFile));
    EXPECT_TRUE(replaceFile(folder / "kopie", folder / "vervangen", Durability::WorkFile));
    EXPECT_EQ(readWholeFile(folder / "vervangen"), "abc\n");
    // replaceFile is a rename, so the old name must be gone.
    EXPECT_FALSE(std::filesystem::exists(folder / "kopie"));
    // "werk" was closed without a flush and is put on the disk afterwards by name.
    EXPECT_TRUE(flushToDisk(folder / "werk"));
    EXPECT_FALSE(flushToDisk(folder / "ontbreekt"));
}
