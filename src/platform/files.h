// File operations of the program: reading and writing files, copy, move,
// delete and the atomic replace. Every file the program creates is readable
// by its owner only unless asked otherwise: the settings file and its copies
// hold passwords.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Whether a written file must be on the disk before the program goes on.
// Work files in the temporary folder are made again from the server on
// every cycle: a flush buys them nothing but time.
enum class Durability {
    Flushed,   // on the disk when close() or the rename returns
    WorkFile,  // left to the system's cache
};

enum class FileAccess {
    OwnerOnly,  // mode 0600
    Shared,     // mode 0666 less the umask
};

// A file opened for reading, read in blocks.
class InputFile {
  public:
    InputFile() = default;
    explicit InputFile(const std::filesystem::path& path) { open(path); }
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Returns 0 on success, else the error number of the open.
    int open(const std::filesystem::path& path);
    bool isOpen() const { return fd_ >= 0; }
    // Bytes read into `buffer`: 0 at the end of the file or on an error.
    std::size_t read(char* buffer, std::size_t size);
    void close();

  private:
    int fd_ = -1;
};

// A file opened for writing. Nothing is reported while writing; close()
// tells whether every byte reached the disk.
class OutputFile {
  public:
    enum class Mode {
        Create,  // a new file; an old file of that name is replaced
        Append,  // add to the end; created when missing
    };

    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Returns 0 on success, else the error number of the open.
    int open(const std::filesystem::path& path, Mode mode = Mode::Create,
             FileAccess access = FileAccess::OwnerOnly,
             Durability durability = Durability::Flushed);
    bool isOpen() const { return fd_ >= 0; }
    bool write(const char* data, std::size_t size);
    // Flushes to the disk (fsync; not for a work file) and closes. False
    // when the open, any write or the flush failed.
    bool close();

  private:
    int fd_ = -1;
    bool failed_ = false;
    Durability durability_ = Durability::Flushed;
};

// The non-empty lines of a small text file of the program's own, split at
// CR or LF. At most the first `largest` bytes are read: a file far larger
// than any real list is not ours. Nothing when it cannot be opened.
std::vector<std::string> readSmallFileLines(const std::filesystem::path& path,
                                            std::size_t largest = 1 << 20);

// True when `path` can be opened for reading (a regular file).
bool canOpenForReading(const std::filesystem::path& path);

// Deletes a file. A file that does not exist is no error.
bool removeFile(const std::filesystem::path& path);

// Copies `from` over `to`: the copy is written beside `to` under a new name,
// flushed to the disk and renamed over `to`, so `to` is either the old file
// or the complete copy, never half of one.
// A work file's copy is not flushed.
[[nodiscard]] bool copyFile(const std::filesystem::path& from, const std::filesystem::path& to,
                            FileAccess access = FileAccess::OwnerOnly,
                            Durability durability = Durability::Flushed);

// Moves `from` to `to`, replacing `to`. Across file systems it copies (as
// copyFile) and deletes `from` only when the copy is complete.
[[nodiscard]] bool moveFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Renames `from` over `to` within one folder (atomic) and flushes the
// folder (not for a work file).
[[nodiscard]] bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to,
                               Durability durability = Durability::Flushed);

// Puts an existing file's bytes and its name in its folder on the disk: a
// file that was written as a work file and is then kept (a hard link).
bool flushToDisk(const std::filesystem::path& path);

// Asks the system to start writing `path`'s data to the disk now, without
// waiting for it, so that a later flushToDisk has little left to do. Does
// nothing where the system has no such request.
void startWritingToDisk(const std::filesystem::path& path);

// Writes `bytes` as the new content of `target`, atomically as copyFile.
[[nodiscard]] bool writeFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                       FileAccess access = FileAccess::OwnerOnly);

// Makes an existing file readable and writable by its owner only.
bool restrictToOwner(const std::filesystem::path& path);

// A file's size and the time it was last written, to the finest step the
// file system keeps (nanoseconds on Linux, 100 ns on Windows; the C
// runtime's stat on Windows gives whole seconds only).
struct FileStamp {
    std::uintmax_t size = 0;
    std::int64_t written = 0;  // in the platform's own steps
    bool operator==(const FileStamp&) const = default;
};

// Nothing when the file cannot be looked at.
std::optional<FileStamp> fileStamp(const std::filesystem::path& path);

// A file's modification time in seconds since 1970 (UTC), read and set.
std::optional<long long> writtenTime(const std::filesystem::path& path);
bool setWrittenTime(const std::filesystem::path& path, long long secondsSince1970);

// True when both paths name the same existing file or folder.
bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// `folder` / `name`, where `name` is a file name in the program's own bytes
// (code page 437, as typed or stored in the settings). On Linux the bytes
// are the name; on Windows they are converted to UTF-16.
std::filesystem::path fileInFolder(const std::filesystem::path& folder, std::string_view name);

// The line end of text files meant for the platform's text editor (the edit
// file): "\n" on Linux, "\r\n" on Windows.
std::string_view editorLineEnd();

// UTF-8 text in the encoding of the platform's text editor: UTF-8 on Linux,
// Windows-1252 on Windows (characters it lacks become "?").
std::string desktopTextFromUtf8(std::string_view utf8);
