/*
 * Finds out which encoding a page or an edit file is in and converts text between that encoding
 * and UTF-8. Detection feeds bytes through EncodingDetector, which weighs a byte order mark, a
 * charset declared in the page and the validity of the bytes as UTF-8. Conversion runs through
 * TextConverter: each input byte is decoded to a code point, and emit() encodes that for the
 * target. Both keep their state between calls, so files can be handled in chunks that cut through
 * a character. A file is converted into a work file beside it, which replaces the original only
 * once it is complete.
 */
#include "page/text_encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/files.h"

namespace {

constexpr std::size_t kChunkSize = 64 * 1024;
// Stands in for UTF-16 that cannot be decoded; in a single-byte target it comes out as the
// reference "&#65533;".
constexpr char32_t kReplacement = 0xFFFD;

// Windows-1252 at 0x80..0x9F. The five holes keep their C1 control, as the
// web's decoder does, so every byte reads and writes back unchanged.
constexpr std::array<char32_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Where ISO-8859-15 differs from ISO-8859-1.
struct ByteAndChar {
    unsigned char byte;
    char32_t character;
};
// Each byte listed here is also the code point of the Latin-1 character it displaced, which
// iso8859_15Byte() relies on.
constexpr std::array<ByteAndChar, 8> kIso8859_15Changes = {{
    {0xA4, 0x20AC},
    {0xA6, 0x0160},
    {0xA8, 0x0161},
    {0xB4, 0x017D},
    {0xB8, 0x017E},
    {0xBC, 0x0152},
    {0xBD, 0x0153},
    {0xBE, 0x0178},
}};

char32_t windows1252Char(unsigned char byte)
{
    // Outside 0x80..0x9F the byte value is the code point itself.
    return byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : byte;
}

char32_t iso8859_15Char(unsigned char byte)
{
    for (const ByteAndChar& change : kIso8859_15Changes) {
        if (change.byte == byte)
            return change.character;
    }
    return byte;
}

// Nothing when the character has no byte; emit() then writes a numeric reference.
std::optional<unsigned char> windows1252Byte(char32_t c)
{
    // 0x80..0x9F is left out on purpose, as those values must go through the table: U+0081 is
    // found at index 1 and gives 0x81, but U+0080 is not in it and gives nothing.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    for (std::size_t i = 0; i < kWindows1252High.size(); ++i) {
        if (kWindows1252High[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

std::optional<unsigned char> iso8859_15Byte(char32_t c)
{
    // This loop must run before the plain Latin-1 range below. U+20AC gives 0xA4, while U+00A4 has
    // lost its place and gives nothing; the range check alone would write it as 0xA4, which reads
    // back as the euro sign.
    for (const ByteAndChar& change : kIso8859_15Changes) {
        if (change.character == c)
            return change.byte;
        if (change.byte == c)
            return std::nullopt;  // the Latin-1 character that was replaced
    }
    if (c <= 0xFF)
        return static_cast<unsigned char>(c);
    return std::nullopt;
}

// The lead byte carries the length and the top bits, each later byte six more: U+20AC becomes E2
// 82 AC. The code point is not checked, so callers must pass a valid one.
void appendUtf8(char32_t c, std::string& out)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// `unit` must fit in 16 bits; higher bits would be lost.
void appendUtf16Unit(char32_t unit, bool bigEndian, std::string& out)
{
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    out.push_back(bigEndian ? high : low);
    out.push_back(bigEndian ? low : high);
}

void appendUtf16(char32_t c, bool bigEndian, std::string& out)
{
    if (c < 0x10000) {
        appendUtf16Unit(c, bigEndian, out);
        return;
    }
    // What remains is 20 bits, split ten and ten over a surrogate pair: U+1F600 leaves 0xF600,
    // which gives D83D and DE00.
    c -= 0x10000;
    appendUtf16Unit(0xD800 | (c >> 10), bigEndian, out);
    appendUtf16Unit(0xDC00 | (c & 0x3FF), bigEndian, out);
}

// Writes a decimal HTML reference, so a character the page's encoding lacks still shows in a
// browser: U+4E2D becomes "&#20013;".
void appendReference(char32_t c, std::string& out)
{
    out += "&#";
    out += std::to_string(static_cast<std::uint32_t>(c));
    out += ';';
}

// The lead byte of a UTF-8 sequence: how many bytes follow and the range of
// the first of them (which rules out overlong forms, surrogates and code
// points above U+10FFFF). False for a byte that cannot start a sequence.
bool utf8Lead(unsigned char byte, int& following, unsigned char& low, unsigned char& high)
{
    low = 0x80;
    high = 0xBF;
    // C0 and C1 are missing because they could only start overlong forms of ASCII.
    if (byte >= 0xC2 && byte <= 0xDF) {
        following = 1;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        following = 2;
        // E0 followed by 80..9F would encode something below U+0800, which fits in two bytes.
        if (byte == 0xE0)
            low = 0xA0;
        // ED followed by A0 or higher would be a surrogate, from U+D800 on.
        if (byte == 0xED)
            high = 0x9F;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        following = 3;
        if (byte == 0xF0)
            low = 0x90;
        // F4 followed by 90 would already be U+110000.
        if (byte == 0xF4)
            high = 0x8F;
    } else {
        // `following` is left alone here, so a caller's count of remaining bytes stays at zero.
        return false;
    }
    return true;
}

// Touches A to Z only, whatever the locale, and keeps the length; bytes of other characters pass
// unchanged.
std::string lowerAscii(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    });
    return lower;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The result is a view into the caller's text and lives no longer than that text.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// Callers must test for a mark length above zero: the AsIs returned with length 0 means "no mark",
// not a detected encoding.
DetectedEncoding byteOrderMarkOf(std::string_view head)
{
    if (startsWith(head, "\xEF\xBB\xBF"))
        return {TextEncoding::Utf8, 3};
    if (startsWith(head, "\xFF\xFE"))
        return {TextEncoding::Utf16LE, 2};
    if (startsWith(head, "\xFE\xFF"))
        return {TextEncoding::Utf16BE, 2};
    return {TextEncoding::AsIs, 0};
}

// The value after "charset" at `at` in a lower-cased tag: blanks, "=",
// blanks, an optional quote, then up to a quote, blank, ";" or the tag's end.
std::string charsetValueAt(std::string_view tag, std::size_t at)
{
    std::size_t i = at;
    while (i < tag.size() && isBlank(tag[i]))
        ++i;
    // "charset" without "=" after it is no declaration; the empty result makes declaredCharset()
    // look further.
    if (i >= tag.size() || tag[i] != '=')
        return {};
    ++i;
    while (i < tag.size() && isBlank(tag[i]))
        ++i;
    if (i < tag.size() && (tag[i] == '"' || tag[i] == '\''))
        ++i;
    const std::size_t start = i;
    // In content="text/html; charset=iso-8859-1" no quote opens the value, but the attribute's
    // closing quote ends it.
    while (i < tag.size() && tag[i] != '"' && tag[i] != '\'' && tag[i] != ';' && tag[i] != '>' &&
           !isBlank(tag[i]))
        ++i;
    return std::string(tag.substr(start, i - start));
}

// Nothing means the file could not be opened or read. An empty file does get an answer, UTF-8, as
// no byte contradicts it.
std::optional<DetectedEncoding> detectFile(const std::filesystem::path& file,
                                           EncodingDetector::Kind kind)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    EncodingDetector detector(kind);
    std::vector<char> chunk(kChunkSize);
    // A page that says its encoding in its head is not read to the end.
    while (in && !detector.settled()) {
        // The last read usually comes up short and sets the fail state; gcount() still tells how
        // many bytes arrived, so that tail is fed before the loop ends.
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        detector.feed(std::string_view(chunk.data(), static_cast<std::size_t>(in.gcount())));
    }
    // Only bad() is a real read error here; reaching the end of the file also sets the fail state.
    if (in.bad())
        return std::nullopt;
    return detector.finish();
}

// Rewrites `file` through a converter into a file beside it, which then
// takes its place. `skip` leading bytes are left out; `prefix` goes first.
bool rewriteFile(const std::filesystem::path& file, std::size_t skip, std::string_view prefix,
                 TextConverter converter)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::filesystem::path buffer = file;
    buffer += ".conv";
    // Work files hold the person's text: the owner's alone, like the others.
    OutputFile out;
    if (out.open(buffer, OutputFile::Mode::Create, FileAccess::OwnerOnly, Durability::WorkFile) !=
        0)
        return false;
    out.write(prefix.data(), prefix.size());
    std::vector<char> chunk(kChunkSize);
    std::string converted;
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        std::string_view bytes(chunk.data(), static_cast<std::size_t>(in.gcount()));
        // Counts down across chunks, so the skip also works when a read returns fewer bytes than
        // must be left out.
        const std::size_t skipped = std::min(skip, bytes.size());
        bytes.remove_prefix(skipped);
        skip -= skipped;
        converted.clear();
        converter.convert(bytes, converted);
        out.write(converted.data(), converted.size());
    }
    // A character cut off at the end of the file is still held in the converter; without finish()
    // its bytes would vanish.
    converted.clear();
    converter.finish(converted);
    out.write(converted.data(), converted.size());
    const bool written = out.close();
    std::error_code ignored;
    // The original is untouched so far, so a failed read or write only costs the work file.
    if (in.bad() || !written) {
        std::filesystem::remove(buffer, ignored);
        return false;
    }
    // Closed before the swap, as some platforms refuse to replace a file that is still open.
    in.close();
    if (!replaceFile(buffer, file, Durability::WorkFile)) {
        std::filesystem::remove(buffer, ignored);
        return false;
    }
    return true;
}

}  // namespace

// Three outcomes: nothing for a blank label, AsIs for one that is not in the lists, and otherwise
// a known encoding. The detector takes AsIs as a real answer, so a page with an unknown charset is
// passed through as bytes instead of being guessed at.
std::optional<TextEncoding> encodingForLabel(std::string_view label)
{
    const std::string name = lowerAscii(trimmed(label));
    if (name.empty())
        return std::nullopt;
    static const char* const utf8[] = {
        "utf-8", "utf8", "unicode-1-1-utf-8", "unicode11utf8", "unicode20utf8", "x-unicode20utf8",
        // UTF-16 cannot be declared inside a page whose bytes we can read.
        "utf-16", "utf-16le", "utf-16be", "unicode", "unicodefeff", "unicodefffe", "ucs-2",
        "csunicode", "iso-10646-ucs-2"};
    // The ISO-8859-1 and ASCII labels count as Windows-1252, as on the web: the three differ only
    // in bytes from 0x80 up.
    static const char* const windows1252[] = {
        "windows-1252", "x-cp1252", "cp1252", "iso-8859-1",     "iso8859-1",       "iso88591",
        "iso_8859-1",   "latin1",   "l1",     "us-ascii",       "ascii",           "iso-ir-100",
        "csisolatin1",  "cp819",    "ibm819", "ansi_x3.4-1968", "iso_8859-1:1987",
    };
    static const char* const iso8859_15[] = {"iso-8859-15", "iso8859-15",  "iso885915",
                                             "iso_8859-15", "csisolatin9", "l9"};
    for (const char* known : utf8) {
        if (name == known)
            return TextEncoding::Utf8;
    }
    for (const char* known : windows1252) {
        if (name == known)
            return TextEncoding::Windows1252;
    }
    for (const char* known : iso8859_15) {
        if (name == known)
            return TextEncoding::Iso8859_15;
    }
    return TextEncoding::AsIs;
}

// The value of the first meta tag that declares a charset, in lower case, or empty when none does.
std::string declaredCharset(std::string_view head)
{
    const std::string text = lowerAscii(head);
    std::size_t at = 0;
    while ((at = text.find("<meta", at)) != std::string::npos) {
        // The tag includes its ">", which ends an unquoted value; a tag cut off by the end of
        // `head` runs to that end.
        const std::size_t end = text.find('>', at);
        const std::string_view tag = std::string_view(text).substr(
            at, end == std::string::npos ? std::string::npos : end - at + 1);
        // The first "charset" may be no declaration. In <meta name="charset" content="text/html;
        // charset=utf-8"> the first one is followed by a quote, gives an empty value, and the
        // second one yields "utf-8".
        for (std::size_t found = tag.find("charset"); found != std::string_view::npos;
             found = tag.find("charset", found + 1)) {
            // 7 is the length of "charset", so reading starts right behind the word.
            std::string value = charsetValueAt(tag, found + 7);
            if (!value.empty())
                return value;
        }
        // Steps past "<meta"; without it find() would return the same tag forever.
        at += 5;
    }
    return {};
}

// Once invalid it stays invalid, and later bytes are ignored. The number of bytes still due and
// their allowed range carry over to the next call.
void Utf8Validator::feed(std::string_view bytes)
{
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (!valid_)
            return;
        // Plain ASCII, the bulk of a page, eight bytes at a time.
        if (remaining_ == 0) {
            std::uint64_t word = 0;
            // memcpy reads the word without needing alignment, and the mask tests the top bit of
            // all eight bytes at once.
            while (at + 8 <= bytes.size() &&
                   (std::memcpy(&word, bytes.data() + at, 8), (word & 0x8080808080808080ull) == 0))
                at += 8;
            if (at == bytes.size())
                return;
        }
        const auto byte = static_cast<unsigned char>(bytes[at++]);
        if (remaining_ > 0) {
            if (byte < low_ || byte > high_) {
                valid_ = false;
                return;
            }
            // Only the first byte after the lead has a narrowed range; the ones behind it may be
            // 80..BF.
            low_ = 0x80;
            high_ = 0xBF;
            --remaining_;
        } else if (byte >= 0x80 && !utf8Lead(byte, remaining_, low_, high_)) {
            valid_ = false;
        }
    }
}

bool Utf8Validator::finish()
{
    // Bytes still due mean the text stops in the middle of a character, which is not valid UTF-8.
    return valid_ && remaining_ == 0;
}

// Collects the head for the mark and charset search while every byte also goes through the UTF-8
// check.
void EncodingDetector::feed(std::string_view bytes)
{
    if (head_.size() < kCharsetSearchBytes) {
        head_.append(bytes.substr(0, kCharsetSearchBytes - head_.size()));
        // Decided only once the head is full, so a shorter file never settles and is read to its
        // end. An unknown charset label settles it too, as encodingForLabel() then returns AsIs,
        // which is a value.
        settled_ = head_.size() == kCharsetSearchBytes &&
                   (byteOrderMarkOf(head_).byteOrderMark > 0 ||
                    (kind_ == Kind::Page && encodingForLabel(declaredCharset(head_))));
    }
    utf8_.feed(bytes);
}

// A mark beats a declaration, and a declaration beats the look of the bytes. When reading stopped
// early, the UTF-8 result covers only part of the file, but then one of the first two returns
// comes before it is used.
DetectedEncoding EncodingDetector::finish()
{
    const bool validUtf8 = utf8_.finish();
    const DetectedEncoding mark = byteOrderMarkOf(head_);
    if (mark.byteOrderMark > 0)
        return mark;
    // A charset named in the text of an edit file is not looked at; its own bytes decide.
    if (kind_ == Kind::Page) {
        if (std::optional<TextEncoding> declared = encodingForLabel(declaredCharset(head_)))
            return {*declared, 0};
    }
    // Pure ASCII counts as UTF-8. Windows-1252 is the last resort because here it gives every byte
    // a character.
    return {validUtf8 ? TextEncoding::Utf8 : TextEncoding::Windows1252, 0};
}

DetectedEncoding detectPageEncoding(std::string_view page)
{
    EncodingDetector detector(EncodingDetector::Kind::Page);
    detector.feed(page);
    return detector.finish();
}

DetectedEncoding detectEditFileEncoding(std::string_view bytes)
{
    EncodingDetector detector(EncodingDetector::Kind::EditFile);
    detector.feed(bytes);
    return detector.finish();
}

std::optional<DetectedEncoding> detectPageEncodingOfFile(const std::filesystem::path& file)
{
    return detectFile(file, EncodingDetector::Kind::Page);
}

std::optional<DetectedEncoding> detectEditFileEncodingOfFile(const std::filesystem::path& file)
{
    return detectFile(file, EncodingDetector::Kind::EditFile);
}

// The views point at string literals, so they stay valid; encodings without a mark give an empty
// view.
std::string_view byteOrderMark(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8: return "\xEF\xBB\xBF";
    case TextEncoding::Utf16LE: return "\xFF\xFE";
    case TextEncoding::Utf16BE: return "\xFE\xFF";
    case TextEncoding::Windows1252:
    case TextEncoding::Iso8859_15:
    case TextEncoding::AsIs: return {};
    }
    return {};
}

// Every decoded character leaves through here. Only the single-byte targets can lack one, and they
// fall back to a reference.
void TextConverter::emit(char32_t c, std::string& out)
{
    std::optional<unsigned char> byte;
    switch (to_) {
    case TextEncoding::Utf8: appendUtf8(c, out); return;
    case TextEncoding::Utf16LE: appendUtf16(c, false, out); return;
    case TextEncoding::Utf16BE: appendUtf16(c, true, out); return;
    case TextEncoding::Windows1252: byte = windows1252Byte(c); break;
    case TextEncoding::Iso8859_15: byte = iso8859_15Byte(c); break;
    case TextEncoding::AsIs: return;  // never reached: AsIs copies bytes
    }
    if (byte)
        out.push_back(static_cast<char>(*byte));
    else
        appendReference(c, out);
}

void TextConverter::flushPending(std::string& out)
{
    // A broken sequence: its bytes were stray Windows-1252 characters.
    for (int i = 0; i < pendingLength_; ++i)
        emit(windows1252Char(pending_[i]), out);
    pendingLength_ = 0;
    remaining_ = 0;
}

// Bytes of an unfinished sequence are kept in `pending_` beside the code point, so they can still
// be reread as Windows-1252. E2 82 AC comes out as U+20AC, but E2 82 followed by "x" gives U+00E2,
// U+201A and then "x".
void TextConverter::decodeUtf8(unsigned char byte, std::string& out)
{
    if (remaining_ > 0) {
        if (byte >= low_ && byte <= high_) {
            codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
            // Stored before the completeness check, so `pending_` briefly holds all four bytes of
            // the longest sequence.
            pending_[pendingLength_++] = byte;
            low_ = 0x80;
            high_ = 0xBF;
            if (--remaining_ == 0) {
                pendingLength_ = 0;
                emit(codePoint_, out);
            }
            return;
        }
        // No return after this: the byte that broke the sequence is judged afresh below, as it may
        // be ASCII or a new lead.
        flushPending(out);
    }
    if (byte < 0x80) {
        emit(byte, out);
    } else if (utf8Lead(byte, remaining_, low_, high_)) {
        // Drops the length bits of the lead: the mask is 0x1F, 0x0F or 0x07 with one, two or three
        // bytes to follow, so E2 leaves 2.
        codePoint_ = byte & (0x3F >> remaining_);
        pending_[0] = byte;
        pendingLength_ = 1;
    } else {
        emit(windows1252Char(byte), out);
    }
}

void TextConverter::decodeUtf16(unsigned char byte, std::string& out)
{
    // -1 means no byte is waiting, since 0 is a valid first half. A unit may thus be split over
    // two calls.
    if (oddByte_ < 0) {
        oddByte_ = byte;
        return;
    }
    const bool bigEndian = from_ == TextEncoding::Utf16BE;
    const char32_t unit = bigEndian ? (static_cast<char32_t>(oddByte_) << 8) | byte
                                    : (static_cast<char32_t>(byte) << 8) | oddByte_;
    oddByte_ = -1;
    if (highSurrogate_ != 0) {
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            // Undoes the split in appendUtf16(): D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
            // U+1F600.
            emit(0x10000 + ((highSurrogate_ - 0xD800) << 10) + (unit - 0xDC00), out);
            highSurrogate_ = 0;
            return;
        }
        // The waiting high surrogate has no partner and is replaced; the current unit is still
        // handled below, where it may itself open a new pair.
        emit(kReplacement, out);
        highSurrogate_ = 0;
    }
    if (unit >= 0xD800 && unit <= 0xDBFF)
        highSurrogate_ = unit;
    else if (unit >= 0xDC00 && unit <= 0xDFFF)
        emit(kReplacement, out);
    else
        emit(unit, out);
}

void TextConverter::convert(std::string_view in, std::string& out)
{
    if (from_ == TextEncoding::AsIs || to_ == TextEncoding::AsIs || from_ == to_) {
        // Same encoding both sides: nothing to read, and bytes stay as they are.
        if (from_ != TextEncoding::Utf8 || to_ != TextEncoding::Utf8) {
            out.append(in);
            return;
        }
    }
    out.reserve(out.size() + in.size());
    for (char c : in) {
        const auto byte = static_cast<unsigned char>(c);
        switch (from_) {
        case TextEncoding::Utf8: decodeUtf8(byte, out); break;
        case TextEncoding::Utf16LE:
        case TextEncoding::Utf16BE: decodeUtf16(byte, out); break;
        case TextEncoding::Windows1252: emit(windows1252Char(byte), out); break;
        case TextEncoding::Iso8859_15: emit(iso8859_15Char(byte), out); break;
        case TextEncoding::AsIs: break;
        }
    }
}

// Call this once after the last convert(). A cut-off UTF-8 sequence becomes Windows-1252
// characters; a leftover UTF-16 byte or high surrogate, or both together, becomes one replacement
// character.
void TextConverter::finish(std::string& out)
{
    flushPending(out);
    if (oddByte_ >= 0 || highSurrogate_ != 0)
        emit(kReplacement, out);
    oddByte_ = -1;
    highSurrogate_ = 0;
}

std::string convertText(std::string_view text, TextEncoding from, TextEncoding to)
{
    TextConverter converter(from, to);
    std::string out;
    converter.convert(text, out);
    converter.finish(out);
    return out;
}

// A mark at the front of `text` is not removed here; it is decoded like any other character.
std::string pageTextForEditor(std::string_view text, TextEncoding page)
{
    return convertText(text, page, page == TextEncoding::AsIs ? page : TextEncoding::Utf8);
}

std::string editedTextForPage(std::string_view text, TextEncoding edit, TextEncoding page)
{
    return convertText(text, edit, page);
}

// Rewrites the file in place as UTF-8, also when the page is UTF-8 already, which adds the mark if
// asked and mends stray bytes. An AsIs page is left alone, even with `withMark` set.
bool convertFileForEditor(const std::filesystem::path& file, DetectedEncoding page, bool withMark)
{
    if (page.encoding == TextEncoding::AsIs)
        return true;
    std::size_t skip = 0;
    if (page.byteOrderMark > 0) {
        // Only the whole page starts with the page's mark; a field does not.
        std::ifstream in(file, std::ios::binary);
        std::string start(page.byteOrderMark, '\0');
        // A file shorter than the mark leaves zero bytes in `start`, so the comparison fails and
        // nothing is skipped.
        in.read(start.data(), static_cast<std::streamsize>(start.size()));
        if (start == byteOrderMark(page.encoding))
            skip = page.byteOrderMark;
    }
    const std::string_view mark = withMark ? byteOrderMark(TextEncoding::Utf8) : std::string_view();
    return rewriteFile(file, skip, mark, TextConverter(page.encoding, TextEncoding::Utf8));
}

// The way back: afterwards the edit file is in the page's encoding, without the mark an editor may
// have put in front. False leaves the edit file as it was.
bool convertEditFileForPage(const std::filesystem::path& file, DetectedEncoding page,
                            bool restorePageMark)
{
    if (page.encoding == TextEncoding::AsIs)
        return true;
    // The edit file's encoding is detected anew, because an editor may have saved it in another
    // one than it was given.
    const std::optional<DetectedEncoding> edit = detectEditFileEncodingOfFile(file);
    if (!edit)
        return false;
    // Written only when the page had a mark itself and the caller wants it back.
    const std::string_view mark = restorePageMark && page.byteOrderMark > 0
                                      ? byteOrderMark(page.encoding)
                                      : std::string_view();
    if (edit->encoding == page.encoding && edit->byteOrderMark == 0 && mark.empty())
        return true;  // already as the page wants it
    // With a marked UTF-8 edit file and a Windows-1252 page, three bytes are skipped and C3 A9
    // becomes E9.
    return rewriteFile(file, edit->byteOrderMark, mark,
                       TextConverter(edit->encoding, page.encoding));
}
