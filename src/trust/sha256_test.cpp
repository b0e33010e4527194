/*
 * Checks SHA-256 against known digests and Base64 against known pairs in both directions, then
 * against texts the decoder must refuse. The digest cases concentrate on input lengths where the
 * padding changes shape, and hex() turns a digest into text so that a mismatch can be read.
 */
#include "trust/sha256.h"

#include <gtest/gtest.h>

namespace {

std::string hex(const Sha256Digest& digest)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t byte : digest) {
        // High half first, so the byte 0x0A becomes "0a" and a digest always gives 64 characters.
        text += kHex[byte >> 4];
        text += kHex[byte & 0x0F];
    }
    return text;
}

}  // namespace

TEST(Sha256, KnownDigests)
{
    struct Case {
        std::string input;
        const char* digest;
    };
    // The million bytes are exactly 15625 blocks of 64, so the padding there takes a block of its
    // own.
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        // Around the block edges: the length's 8 bytes still fit behind 55
        // bytes, not behind 56; 64 and 120 fill whole blocks.
        {std::string(55, 'x'), "d5e285683cd4efc02d021a5c62014694958901005d6f71e89e0989fac77e4072"},
        {std::string(56, 'x'), "04c26261370ee7541549d16dee320c723e3fd14671e66a099afe0a377c16888e"},
        {std::string(63, 'x'), "75220b47218278e656f2013bb8f0c455a25eaf01e86c64924e9d48d89776d6f2"},
        {std::string(64, 'x'), "7ce100971f64e7001e8fe5a51973ecdfe1ced42befe7ee8d5fd6219506b5393c"},
        {std::string(65, 'x'), "9537c5fdf120482f7d58d25e9ed583f52c02b4e304ea814db1633ad565aed7e9"},
        {std::string(119, 'x'), "000b48d4edf0fa7bee3c6236ecd2785baa5db4eeb8bb54341b029e0d9fa5fb0c"},
        {std::string(120, 'x'), "13f05a0b594787f5ecd315edc96141bd3243203d1b7d4f0836f37308b276ba98"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hex(sha256(c.input)), c.digest) << c.input.size() << " bytes";
}

TEST(Base64, EncodesAndDecodesTheStandardVectors)
{
    // The last input ends in a NUL, hence its explicit length of 3. Its bits split into the values
    // 62, 63, 60 and 0, which covers both "+" and "/".
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xFB\xFF\x00", 3), "+/8A"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(base64Encode(bytes), text);
        // base64Decode returns an optional, and an empty one never equals a string, so a refused
        // text fails here too, even for the empty input.
        EXPECT_EQ(base64Decode(text), bytes) << text;
    }
    EXPECT_EQ(base64Decode("Zm9v\r\nYmFy\n"), "foobar");  // PEM's line ends
}

TEST(Base64, RefusesWhatIsNotBase64)
{
    // In order: a cut-off group, a foreign character, data after the padding, a single character
    // that holds only 6 bits, padding inside a group, and padding without data.
    for (const char* text : {"Zm9", "Zm9v!", "Zg==Zm9v", "Z===", "Zm=v", "===="})
        EXPECT_FALSE(base64Decode(text).has_value()) << text;
}
