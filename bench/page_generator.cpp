#include "page_generator.h"

#include <cstdio>
#include <memory>
#include <string_view>

namespace {

constexpr std::string_view kWords =
    "het nieuws van de week staat hier met een paar regels over de club en de "
    "wedstrijden van zaterdag en zondag voor jong en oud ";

// A line of exactly `length` bytes: indentation, words, and for field lines
// a "<br>" at the end, as an edited page holds them.
std::string makeLine(std::size_t length, std::size_t seed, bool fieldLine)
{
    std::string line = "    ";
    const std::string_view tail = fieldLine ? "<br>" : "";
    std::size_t offset = (seed * 7) % kWords.size();
    // Every line starts with the same indentation, as a tidy page does.
    while (kWords[offset] == ' ')
        offset = (offset + 1) % kWords.size();
    while (line.size() + tail.size() < length) {
        line += kWords[offset];
        offset = (offset + 1) % kWords.size();
    }
    line.resize(length > tail.size() ? length - tail.size() : 0);
    line += tail;
    return line;
}

class BlockWriter {
  public:
    explicit BlockWriter(const std::filesystem::path& path)
        : file_(std::fopen(path.c_str(), "wb"), &std::fclose)
    {
        buffer_.reserve(kBlock);
    }

    bool isOpen() const { return file_ != nullptr; }
    std::size_t written() const { return written_ + buffer_.size(); }

    void line(std::string_view text, std::string_view end)
    {
        buffer_ += text;
        buffer_ += end;
        if (buffer_.size() >= kBlock)
            flush();
    }

    bool finish()
    {
        flush();
        return ok_ && std::fflush(file_.get()) == 0;
    }

  private:
    static constexpr std::size_t kBlock = 1 << 16;

    void flush()
    {
        if (!buffer_.empty() &&
            std::fwrite(buffer_.data(), 1, buffer_.size(), file_.get()) != buffer_.size())
            ok_ = false;
        written_ += buffer_.size();
        buffer_.clear();
    }

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
    std::string buffer_;
    std::size_t written_ = 0;
    bool ok_ = true;
};

}  // namespace

bool writeGeneratedPage(const std::filesystem::path& path, const PageShape& shape)
{
    BlockWriter out(path);
    if (!out.isOpen())
        return false;
    const std::string_view end = shape.crlf ? "\r\n" : "\n";
    const std::size_t lineBytes = shape.lineBytes < 8 ? 8 : shape.lineBytes;
    const std::size_t fieldBytes = shape.fieldBytes;
    // The field sits a tenth into the page, so both copies around it count.
    const std::size_t restBytes = shape.pageBytes > fieldBytes ? shape.pageBytes - fieldBytes : 0;
    const std::size_t headBytes = restBytes / 10;

    std::size_t seed = 0;
    out.line("<html><head><title>Clubnieuws</title></head><body>", end);
    if (shape.longLineBytes > 0)
        out.line(makeLine(shape.longLineBytes, seed++, false), end);
    while (out.written() < headBytes)
        out.line(makeLine(lineBytes, seed++, false), end);

    out.line("  <p><!-- 8746575538A1 -->", end);
    const std::size_t fieldStart = out.written();
    while (out.written() - fieldStart < fieldBytes)
        out.line(makeLine(lineBytes, seed++, true), end);
    out.line("  <!-- 8746575538A2 --></p>", end);

    const std::size_t beforeB = shape.pageBytes - (shape.pageBytes - out.written()) / 2;
    while (out.written() < beforeB)
        out.line(makeLine(lineBytes, seed++, false), end);
    out.line("  <p><!-- 8746575538B1 -->", end);
    out.line("    Tweede veld<br>", end);
    out.line("  <!-- 8746575538B2 --></p>", end);
    while (out.written() < shape.pageBytes)
        out.line(makeLine(lineBytes, seed++, false), end);
    out.line("</body></html>", end);
    return out.finish();
}

std::string describeSize(std::size_t bytes)
{
    char text[32];
    if (bytes >= 1024 * 1024)
        std::snprintf(text, sizeof text, "%zuMB", bytes / (1024 * 1024));
    else
        std::snprintf(text, sizeof text, "%zuKB", bytes / 1024);
    return text;
}
