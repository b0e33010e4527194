/*
 * Computes an MD5 digest in one call, without state kept between messages. The input is copied and
 * padded to whole 64-byte blocks, then each block is mixed into four 32-bit words that carry over
 * to the next block. Those words, low byte first, become the 16 digest bytes.
 */
#include "trust/md5.h"

#include <cmath>
#include <string>

namespace {

constexpr std::uint32_t kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                      5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                      4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                      6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// `bits` must be 1 to 31, as a shift by 32 is undefined. The values in kShift run from 4 to 23.
std::uint32_t rotateLeft(std::uint32_t value, std::uint32_t bits)
{
    return (value << bits) | (value >> (32 - bits));
}

// The sines of the algorithm's table, |sin(i + 1)| * 2^32.
std::array<std::uint32_t, 64> sineTable()
{
    // The angle is in radians and starts at 1: |sin(1)| = 0.84147..., times 2^32, gives
    // 0xd76aa478.
    std::array<std::uint32_t, 64> table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] =
            static_cast<std::uint32_t>(std::floor(std::fabs(std::sin(i + 1.0)) * 4294967296.0));
    return table;
}

}  // namespace

Md5Digest md5(std::string_view bytes)
{
    // Built once, on the first call.
    static const std::array<std::uint32_t, 64> kSine = sineTable();
    std::string message(bytes);
    const std::uint64_t bitLength = static_cast<std::uint64_t>(bytes.size()) * 8;
    // A 3-byte message gets 0x80, 52 zeros and 8 length bytes, 64 in all. A 56-byte one has no
    // room left for the length and grows to 128.
    message += static_cast<char>(0x80);
    while (message.size() % 64 != 56)
        message += '\0';
    for (int i = 0; i < 8; ++i)
        message += static_cast<char>((bitLength >> (8 * i)) & 0xff);

    std::uint32_t a0 = 0x67452301, b0 = 0xefcdab89, c0 = 0x98badcfe, d0 = 0x10325476;
    for (std::size_t block = 0; block < message.size(); block += 64) {
        std::uint32_t word[16];
        for (int i = 0; i < 16; ++i) {
            word[i] = 0;
            // Low byte first. Without the unsigned char cast, a byte such as 0x80 could be
            // sign-extended and spoil the higher bits.
            for (int b = 0; b < 4; ++b)
                word[i] |= static_cast<std::uint32_t>(
                               static_cast<unsigned char>(message[block + 4 * i + b]))
                           << (8 * b);
        }
        std::uint32_t a = a0, b = b0, c = c0, d = d0;
        for (std::uint32_t i = 0; i < 64; ++i) {
            std::uint32_t f = 0;
            std::uint32_t g = 0;
            if (i < 16) {
                f = (b & c) | (~b & d);
                g = i;
            } else if (i < 32) {
                f = (d & b) | (~d & c);
                g = (5 * i + 1) % 16;
            } else if (i < 48) {
                f = b ^ c ^ d;
                g = (3 * i + 5) % 16;
            } else {
                f = c ^ (b | ~d);
                g = (7 * i) % 16;
            }
            // Sums wrap modulo 2^32, as the algorithm requires. This must use a before the shuffle
            // below overwrites it, and c must take b before b changes.
            f += a + kSine[i] + word[g];
            a = d;
            d = c;
            c = b;
            b += rotateLeft(f, kShift[i]);
        }
        a0 += a;
        b0 += b;
        c0 += c;
        d0 += d;
    }
    Md5Digest digest{};
    const std::uint32_t parts[4] = {a0, b0, c0, d0};
    for (int i = 0; i < 16; ++i)
        digest[i] = static_cast<std::uint8_t>((parts[i / 4] >> (8 * (i % 4))) & 0xff);
    return digest;
}
