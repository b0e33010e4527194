/*
 * Checks the stored form of passwords against fixed examples, by encoding and decoding every code
 * from 30 to 255, and with input the encoder would not write.
 */
#include "settings/password_codec.h"

#include <gtest/gtest.h>

TEST(PasswordCodec, ExamplesTable)
{
    // "abc" has codes 97, 98 and 99; from the back that is "999897", and one up per digit makes
    // "000908".
    struct Case {
        std::string clear;
        std::string stored;
    } cases[] = {
        {"", ""},          {"abc", "000908"},  {"a", "08"}, {" ", "43"},  // a blank, code 32
        {"\xC8", "311"},                                                  // code 200
        {"\xFF", "366"},                                                  // code 255
        {"\x1E", "41"},  // code 30, the lowest that survives
        {"a b", "094308"}, {"Zz9", "6823301"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clear);
        EXPECT_EQ(encodedPassword(c.clear), c.stored);
        EXPECT_EQ(decodedPassword(c.stored), c.clear);
    }
}

TEST(PasswordCodec, EveryCodeFrom30To255SurvivesAloneAndInCompany)
{
    std::string all;
    for (int code = 30; code <= 255; ++code) {
        std::string one(1, static_cast<char>(code));
        SCOPED_TRACE(code);
        EXPECT_EQ(decodedPassword(encodedPassword(one)), one);
        // Neighbours on both sides show that two-digit and three-digit codes are split at the
        // right place.
        EXPECT_EQ(decodedPassword(encodedPassword("x" + one + "9")), "x" + one + "9");
        all += one;
    }
    EXPECT_EQ(decodedPassword(encodedPassword(all)), all);
}

TEST(PasswordCodec, SamePasswordSameStoredForm)
{
    EXPECT_EQ(encodedPassword("geheim!"), encodedPassword("geheim!"));
}

TEST(PasswordCodec, ForeignStoredFormsDoNotCrash)
{
    // Not written by the program: odd digit counts, letters, high codes.
    for (const char* stored : {"0", "3", "x0y00908", "000", "999999", "3\r"}) {
        SCOPED_TRACE(stored);
        std::string clear = decodedPassword(stored);
        // Every decoded character uses up at least one digit, even when the last code is cut
        // short.
        EXPECT_LE(clear.size(), std::string(stored).size());
    }
    EXPECT_EQ(decodedPassword("x000908"), "abc");
}
