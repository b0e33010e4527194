#include "core/line_io.h"

#include <cstring>

namespace {
constexpr std::size_t kReadBlock = 1 << 16;
constexpr std::size_t kWriteBlock = 1 << 16;
constexpr std::size_t kLfUnknown = static_cast<std::size_t>(-1);
}  // namespace

// ---- LineReader --------------------------------------------------------------

int LineReader::open(const std::filesystem::path& path)
{
    position_ = 0;
    length_ = 0;
    openError_ = file_.open(path);
    if (openError_ == 0 && buffer_.size() != kReadBlock)
        buffer_.resize(kReadBlock);
    return openError_;
}

bool LineReader::fill()
{
    if (position_ < length_)
        return true;
    position_ = 0;
    nextLf_ = kLfUnknown;
    length_ = file_.isOpen() ? file_.read(buffer_.data(), buffer_.size()) : 0;
    return length_ > 0;
}

bool LineReader::atEnd()
{
    return !fill();
}

std::string LineReader::readLine()
{
    std::string line;
    std::string lineEnd;
    readLineInto(line, lineEnd);
    return line;
}

std::string LineReader::readLine(std::string& lineEnd)
{
    std::string line;
    readLineInto(line, lineEnd);
    return line;
}

void LineReader::readLineInto(std::string& line, std::string& lineEnd)
{
    line.clear();
    lineEnd.clear();
    while (fill()) {
        const char* start = buffer_.data() + position_;
        std::size_t available = length_ - position_;
        // The next LF of the block is looked up once and kept, so a file of
        // CR line ends is not searched to the end of the block for every line.
        if (nextLf_ == kLfUnknown || nextLf_ < position_) {
            const void* lf = std::memchr(start, '\n', available);
            nextLf_ = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - buffer_.data())
                         : length_;
        }
        const std::size_t beforeLf = nextLf_ - position_;
        const void* cr = std::memchr(start, '\r', beforeLf);
        const std::size_t taken =
            cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - start) : beforeLf;
        line.append(start, taken);
        position_ += taken;
        if (taken == available)
            continue;  // the line goes on in the next block
        char end = buffer_[position_++];
        if (end == '\n') {
            lineEnd = "\n";
            return;
        }
        // A CR: followed by LF it is one CR LF line end, also across blocks.
        if (fill() && buffer_[position_] == '\n') {
            ++position_;
            lineEnd = "\r\n";
        } else {
            lineEnd = "\r";
        }
        return;
    }
}

void LineReader::close()
{
    file_.close();
    position_ = 0;
    length_ = 0;
}

// ---- LineWriter --------------------------------------------------------------

LineWriter::~LineWriter()
{
    // A writer whose result counts is closed by its owner.
    if (file_.isOpen())
        (void)close();
}

int LineWriter::open(const std::filesystem::path& path, Mode mode, FileAccess access,
                     Durability durability)
{
    // Opening again drops the file before, as the destructor would.
    if (file_.isOpen())
        (void)close();
    buffer_.clear();
    buffer_.reserve(kWriteBlock);
    int error = file_.open(path, mode, access, durability);
    failed_ = error != 0;
    return error;
}

void LineWriter::flushBuffer()
{
    if (!buffer_.empty() && !file_.write(buffer_.data(), buffer_.size()))
        failed_ = true;
    buffer_.clear();
}

void LineWriter::write(std::string_view bytes)
{
    if (bytes.size() >= kWriteBlock) {
        flushBuffer();
        if (!file_.write(bytes.data(), bytes.size()))
            failed_ = true;
        return;
    }
    if (buffer_.size() + bytes.size() > kWriteBlock)
        flushBuffer();
    buffer_.append(bytes);
}

void LineWriter::writeLine(std::string_view line)
{
    write(line);
    write("\r\n");
}

bool LineWriter::close()
{
    flushBuffer();
    bool ok = file_.close();
    return ok && !failed_;
}
