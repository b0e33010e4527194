// The text encodings between a page and the editor. A page keeps its own
// encoding; the editor always gets UTF-8; what the editor saves is read in
// whatever encoding it chose and goes back in the page's.
//
// Everything here streams: a page can be very large, so detection and
// conversion take the bytes a chunk at a time and never copy a whole page.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

enum class TextEncoding {
    Utf8,
    Utf16LE,
    Utf16BE,
    Windows1252,
    Iso8859_15,
    AsIs,  // a declared encoding we do not convert: bytes pass untouched
};

struct DetectedEncoding {
    TextEncoding encoding = TextEncoding::Utf8;
    std::size_t byteOrderMark = 0;  // length of the mark at the start, 0 when none
};

// The encoding a charset label names, by the web's rules: iso-8859-1,
// latin1, us-ascii and the other aliases of windows-1252 are Windows-1252.
// A label for UTF-16 in a byte-oriented page means UTF-8, as browsers read
// it. Any other label gives AsIs; an empty one nothing.
std::optional<TextEncoding> encodingForLabel(std::string_view label);

// The charset declared by a <meta> tag in `head` (the page's first bytes):
// <meta charset="..."> or the charset= of a content attribute. Empty when
// there is none.
std::string declaredCharset(std::string_view head);

// How many first bytes of a page are searched for a <meta> charset.
inline constexpr std::size_t kCharsetSearchBytes = 1024;

// True when the bytes are valid UTF-8 throughout. Fed a chunk at a time.
class Utf8Validator {
  public:
    void feed(std::string_view bytes);
    // Call once after the last chunk: a sequence cut off at the end is invalid.
    bool finish();

  private:
    bool valid_ = true;
    int remaining_ = 0;
    unsigned char low_ = 0x80;
    unsigned char high_ = 0xBF;
};

// Detection over a whole text fed in chunks. The page: a byte-order mark;
// else a <meta> charset within its first 1024 bytes; else UTF-8 when valid
// throughout; else Windows-1252. The edit file: a UTF-8 or UTF-16 byte-order
// mark; else UTF-8 when valid; else Windows-1252.
class EncodingDetector {
  public:
    enum class Kind { Page, EditFile };
    explicit EncodingDetector(Kind kind) : kind_(kind) {}
    void feed(std::string_view bytes);
    // True once the head holds a byte-order mark or, in a page, a charset
    // this program knows: the rest of the bytes cannot change the answer.
    bool settled() const { return settled_; }
    DetectedEncoding finish();

  private:
    Kind kind_;
    bool settled_ = false;
    std::string head_;  // the first kCharsetSearchBytes bytes
    Utf8Validator utf8_;
};

DetectedEncoding detectPageEncoding(std::string_view page);
DetectedEncoding detectEditFileEncoding(std::string_view bytes);

// The same over a file, read once in chunks. Nothing when it cannot be read.
std::optional<DetectedEncoding> detectPageEncodingOfFile(const std::filesystem::path& file);
std::optional<DetectedEncoding> detectEditFileEncodingOfFile(const std::filesystem::path& file);

// The byte-order mark of an encoding ("" for those without one).
std::string_view byteOrderMark(TextEncoding encoding);

// Converts text a chunk at a time; a character cut between two chunks is
// kept until the next. Into Windows-1252 or ISO-8859-15 a character the
// encoding lacks becomes a numeric character reference ("&#322;"). Bytes that
// are not valid UTF-8 in UTF-8 input are read as Windows-1252, which is what
// such stray bytes in a page nearly always are. With AsIs on either side
// the bytes pass unchanged.
class TextConverter {
  public:
    TextConverter(TextEncoding from, TextEncoding to) : from_(from), to_(to) {}
    // Appends the converted bytes of `in` to `out`.
    void convert(std::string_view in, std::string& out);
    // Appends what is left of a cut-off character.
    void finish(std::string& out);

  private:
    void decodeUtf8(unsigned char byte, std::string& out);
    void decodeUtf16(unsigned char byte, std::string& out);
    void flushPending(std::string& out);
    void emit(char32_t codePoint, std::string& out);

    TextEncoding from_;
    TextEncoding to_;
    // A UTF-8 sequence under way.
    unsigned char pending_[4] = {};
    int pendingLength_ = 0;
    int remaining_ = 0;
    char32_t codePoint_ = 0;
    unsigned char low_ = 0x80;
    unsigned char high_ = 0xBF;
    // UTF-16: a first byte waiting for its second, a high surrogate for its low.
    int oddByte_ = -1;
    char32_t highSurrogate_ = 0;
};

// One whole text at once.
std::string convertText(std::string_view text, TextEncoding from, TextEncoding to);

// A piece of the page (a field's line, or the field) as UTF-8 for the editor.
std::string pageTextForEditor(std::string_view text, TextEncoding page);

// Edited text read in `edit` (its mark already dropped) in the page's encoding.
std::string editedTextForPage(std::string_view text, TextEncoding edit, TextEncoding page);

// The file handed to the editor, rewritten in place as UTF-8: the page's
// mark, if the file starts with it, dropped, and a UTF-8 mark put first when
// `withMark` (the platform's editors want one). For the edit file of a field
// and for the whole page alike. False when it could not be rewritten.
[[nodiscard]] bool convertFileForEditor(const std::filesystem::path& file, DetectedEncoding page,
                                        bool withMark);

// The file the editor saved, rewritten in place in the page's encoding: its
// own encoding detected, its mark dropped. `restorePageMark` puts the page's
// byte-order mark first again (the whole page was edited). A page read AsIs
// leaves the file as the editor saved it. False when it could not be
// rewritten.
[[nodiscard]] bool convertEditFileForPage(const std::filesystem::path& file, DetectedEncoding page,
                                          bool restorePageMark);
