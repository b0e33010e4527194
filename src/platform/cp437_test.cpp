/*
 * Checks the CP437 conversions in both directions: single code points, whole strings with
 * malformed or control input, and a round trip over the printable bytes.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

// The last two rows before the euro sign and the row before them are symbols or controls in the
// low range; they must give -1, although the table shows byte 10 as U+25D9.
TEST(Cp437, FromUnicode)
{
    struct Case {
        char32_t codePoint;
        int byte;
    } cases[] = {
        {U'A', 'A'},       {U' ', 32},        {U'~', 126},       {U'\u00E1', 0xA0},
        {U'\u00ED', 0xA1}, {U'\u00F3', 0xA2}, {U'\u00F6', 0x94}, {U'\u00E9', 0x82},
        {U'\u2588', 0xDB}, {U'\u00A0', 0xFF}, {U'\n', -1},       {U'\t', -1},
        {0, -1},           {0x7F, -1},        {U'\u263A', -1},   {U'\u25D9', -1},
        {U'\u2302', -1},   {U'\u20AC', -1},   {0x1F600, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cp437FromUnicode(c.codePoint), c.byte)
            << std::hex << static_cast<uint32_t>(c.codePoint);
}

// A malformed sequence must cost only its own bytes: in "\xE2(x" the lead byte goes, but "(x"
// stays. With stopAtControl the text ends before the first control character, so a leading line
// break leaves nothing.
TEST(Cp437, Utf8ToCp437)
{
    struct Case {
        const char* name;
        std::string utf8;
        bool stopAtControl;
        std::string expected;
    } cases[] = {
        {"ascii", "abc 123", false, "abc 123"},
        {"accents", "caf\xC3\xA9 \xC3\xB6", false, "caf\x82 \x94"},
        {"no byte: euro and emoji dropped",
         "a\xE2\x82\xAC"
         "b\xF0\x9F\x98\x80"
         "c",
         false, "abc"},
        {"control dropped", "a\tb\r\nc", false, "abc"},
        {"control stops", "first\r\nsecond", true, "first"},
        {"starts with a line break", "\nsecond", true, ""},
        {"truncated sequence", "a\xC3", false, "a"},
        {"stray continuation byte",
         "a\x80"
         "b",
         false, "ab"},
        {"overlong slash",
         "a\xC0\xAF"
         "b",
         false, "ab"},
        {"surrogate",
         "a\xED\xA0\x80"
         "b",
         false, "ab"},
        {"beyond unicode",
         "a\xF4\x90\x80\x80"
         "b",
         false, "ab"},
        {"lead byte then ascii", "\xE2(x", false, "(x"},
        {"empty", "", true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8ToCp437(c.utf8, c.stopAtControl), c.expected) << c.name;
}

TEST(Cp437, ToUtf8)
{
    EXPECT_EQ(cp437ToUtf8("abc"), "abc");
    EXPECT_EQ(cp437ToUtf8("\xA0\xA1\xA2\x94"), "\xC3\xA1\xC3\xAD\xC3\xB3\xC3\xB6");
    // The length is given because the string starts with a zero byte; without it the text would be
    // empty.
    EXPECT_EQ(cp437ToUtf8(std::string("\x00\x0A", 2)), " \xE2\x97\x99");  // no raw control bytes
    EXPECT_EQ(cp437ToUtf8("\xC9\xCD\xBB"), "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97");
}

TEST(Cp437, EveryPrintableByteSurvivesTheRoundTrip)
{
    // Starts at 32 and skips 127 because the way back never yields control bytes. A table entry
    // that appeared twice from 128 up would fail here, since the search returns the first match.
    for (int byte = 32; byte < 256; ++byte) {
        if (byte == 127)
            continue;
        const std::string one(1, static_cast<char>(byte));
        EXPECT_EQ(utf8ToCp437(cp437ToUtf8(one), false), one) << byte;
    }
}
