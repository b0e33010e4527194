/*
 * Runs a table of file pairs through sameFileBytes, each pair in both orders, so that a comparison
 * steered by its first file alone would show.
 */
#include "platform/file_compare.h"

#include <gtest/gtest.h>

#include "test_support/test_folder.h"

namespace {

TEST(SameFileBytesTest, ComparesWholeFiles)
{
    // Blocks of 64 KiB are compared: lengths around a block's end count.
    TestFolder dir;
    // 1 << 16 is 65536 bytes, one whole block: the "one byte more" pair can be told apart only
    // after a full, equal first block.
    const std::string block(1 << 16, 'x');
    const struct {
        const char* name;
        std::string a, b;
        bool same;
    } cases[] = {
        {"both empty", "", "", true},
        {"equal", "een\r\ntwee\n", "een\r\ntwee\n", true},
        {"a line end differs", "een\r\n", "een\n", false},
        {"one is the other's start", "een", "een\n", false},
        {"one block each, equal", block, block, true},
        {"one block, then one byte more", block, block + "y", false},
        {"a byte changed in the second block", block + "abc", block + "abd", false},
    };
    for (const auto& c : cases) {
        writeWholeFile(dir / "a", c.a);
        writeWholeFile(dir / "b", c.b);
        EXPECT_EQ(sameFileBytes(dir / "a", dir / "b"), c.same) << c.name;
        EXPECT_EQ(sameFileBytes(dir / "b", dir / "a"), c.same) << c.name;
    }
    // A file that cannot be read counts as different.
    EXPECT_FALSE(sameFileBytes(dir / "a", dir / "missing"));
}

}  // namespace
