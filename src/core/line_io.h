// Reading and writing text files a line at a time.
//
// LineReader: a line ends at CR LF, LF or CR; the line end is dropped (or
// handed back on request, so a copied line can keep its own end). Reading
// past the end yields empty lines; atEnd() is true once no byte is left, so
// `while (!reader.atEnd())` walks every line and stops. The file is read in
// blocks: memory grows with the longest line, not with the file. Every byte
// value, NUL and bytes above 127 included, passes through untouched.
//
// LineWriter: writeLine adds CR LF; write adds raw bytes. New files are
// readable by their owner only unless asked otherwise. close() flushes to the
// disk and says whether everything was written.
#pragma once

#include "platform/files.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class LineReader {
  public:
    LineReader() = default;
    explicit LineReader(const std::filesystem::path& path) { open(path); }

    // Returns 0 when the file was opened, else the error number of the open.
    int open(const std::filesystem::path& path);
    bool isOpen() const { return file_.isOpen(); }
    int openError() const { return openError_; }

    bool atEnd();
    std::string readLine();
    // Also gives the line end that was found: "\r\n", "\n", "\r", or "" for
    // a last line without one (and past the end).
    std::string readLine(std::string& lineEnd);
    // The same, reusing the caller's strings (no allocation per line).
    void readLineInto(std::string& line, std::string& lineEnd);
    void close();

  private:
    bool fill();  // false when no byte is left

    InputFile file_;
    int openError_ = 0;
    std::vector<char> buffer_;
    std::size_t position_ = 0;
    std::size_t length_ = 0;
    std::size_t nextLf_ =
        static_cast<std::size_t>(-1);  // the block's next LF (length_: none; -1: not looked up)
};

class LineWriter {
  public:
    using Mode = OutputFile::Mode;

    LineWriter() = default;
    explicit LineWriter(const std::filesystem::path& path, Mode mode = Mode::Create,
                        FileAccess access = FileAccess::OwnerOnly,
                        Durability durability = Durability::Flushed)
    {
        open(path, mode, access, durability);
    }
    ~LineWriter();
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    // Returns 0 when the file was opened, else the error number of the open.
    int open(const std::filesystem::path& path, Mode mode = Mode::Create,
             FileAccess access = FileAccess::OwnerOnly,
             Durability durability = Durability::Flushed);
    bool isOpen() const { return file_.isOpen(); }

    void writeLine(std::string_view line);  // line + CR LF
    void write(std::string_view bytes);     // bytes as they are
    // Flushes to the disk (not a work file) and closes; false when the open
    // or any write failed.
    [[nodiscard]] bool close();

  private:
    void flushBuffer();

    OutputFile file_;
    std::string buffer_;
    bool failed_ = false;
};
