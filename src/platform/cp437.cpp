/*
 * Converts text between UTF-8 and the one-byte code page CP437, with kCp437ToUnicode serving both
 * directions. Towards CP437, each sequence is decoded, control characters are dropped or end the
 * text, and the table is searched for the byte; a character without one is left out. Towards
 * UTF-8, each byte is looked up directly and encoded.
 */
#include "platform/cp437.h"

#include <array>

namespace {

// The reverse table covers the printable bytes only: bytes 0..31 and 127 are
// control characters in a value (a pasted "◙" must never become a line feed
// in the settings file).
bool isPrintableByte(int byte)
{
    return byte >= 32 && byte != 127;
}

bool isControl(char32_t codePoint)
{
    return codePoint < 32 || codePoint == 127;
}

// Decodes one UTF-8 sequence at `pos`; returns false (and advances by one
// byte) on a malformed, overlong or surrogate sequence.
bool decodeUtf8(const std::string& text, size_t& pos, char32_t& codePoint)
{
    // The cast keeps bytes from 0x80 up positive where char is signed, so the range test below
    // sees them as lead bytes.
    const auto lead = static_cast<unsigned char>(text[pos]);
    int length;
    char32_t value;
    char32_t minimum;
    if (lead < 0x80) {
        codePoint = lead;
        ++pos;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return false;
    }
    // A sequence cut off by the end of the text costs one byte only; the bytes after it are then
    // tried on their own.
    if (pos + length > text.size()) {
        ++pos;
        return false;
    }
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return false;
        }
        // Each further byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        value = (value << 6) | (next & 0x3F);
    }
    // `minimum` is the smallest value that needs this length: C0 AF decodes to 0x2F, below 0x80,
    // and is refused.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++pos;
        return false;
    }
    pos += length;
    codePoint = value;
    return true;
}

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

// Returns -1 where no byte fits. The search starts at 128, so a symbol the table holds for a low
// byte, such as U+25D9 for byte 10, is not found.
int cp437FromUnicode(char32_t codePoint)
{
    if (isControl(codePoint))
        return -1;
    if (codePoint < 127)
        return static_cast<int>(codePoint);
    for (int byte = 128; byte < 256; ++byte) {
        if (kCp437ToUnicode[byte] == codePoint)
            return byte;
    }
    return -1;
}

std::string utf8ToCp437(const std::string& utf8, bool stopAtControl)
{
    std::string out;
    size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t cp;
        if (!decodeUtf8(utf8, pos, cp))
            continue;
        if (isControl(cp)) {
            if (stopAtControl)
                break;
            continue;
        }
        const int byte = cp437FromUnicode(cp);
        if (byte >= 0 && isPrintableByte(byte))
            out += static_cast<char>(byte);
    }
    return out;
}

std::string cp437ToUtf8(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        // As a plain char, a byte such as 0x82 could become a negative table index.
        const auto byte = static_cast<unsigned char>(c);
        // Byte 0 has no symbol: it shows as a blank.
        appendUtf8(out, byte == 0 ? U' ' : kCp437ToUnicode[byte]);
    }
    return out;
}
