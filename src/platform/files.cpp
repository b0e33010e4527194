// The file operations that are the same on every system, built on the
// platform's descriptors (file_descriptors.h).
#include "platform/files.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/file_descriptors.h"

namespace fs = std::filesystem;
using file_descriptors::closeFile;
using file_descriptors::createSiblingFile;
using file_descriptors::writeAll;

namespace {

// Puts the finished sibling `temporary` (open as `fd`) in the place of
// `target`; removes it when anything failed, `ok` false included.
bool finishSibling(int fd, bool ok, const fs::path& temporary, const fs::path& target,
                   Durability durability)
{
    // closeFile stands first so that the descriptor is closed even when `ok` is already false; the
    // other way round it would be left open. Closing also comes before the rename, so a flushed
    // file has its bytes on the disk before it gets its final name.
    ok = closeFile(fd, durability) && ok;
    if (ok && replaceFile(temporary, target, durability))
        return true;
    removeFile(temporary);
    return false;
}

}  // namespace

std::vector<std::string> readSmallFileLines(const fs::path& path, std::size_t largest)
{
    std::vector<std::string> lines;
    InputFile in;
    if (in.open(path) != 0)
        return lines;
    std::string text;
    char buffer[4096];
    // A read may give fewer bytes than asked for, hence the loop. The smaller of buffer and
    // remainder is asked for, so `text` never passes `largest`; a line running over that limit is
    // cut there.
    while (text.size() < largest) {
        const std::size_t got = in.read(buffer, std::min(sizeof buffer, largest - text.size()));
        if (got == 0)
            break;
        text.append(buffer, got);
    }
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        // CR LF needs no case of its own: the LF starts an empty piece, which is dropped.
        // "a\r\n\r\nb" gives "a" at 0, empty pieces at 2, 3 and 4, and "b" at 5.
        if (end > start)
            lines.emplace_back(text, start, end - start);
        start = end + 1;
    }
    return lines;
}

std::optional<long long> writtenTime(const fs::path& path)
{
    std::error_code error;
    const fs::file_time_type written = fs::last_write_time(path, error);
    if (error)
        return std::nullopt;
    // The file clock's epoch differs between systems, so the time goes through the system clock,
    // which counts from 1970. Fractions of a second are cut off.
    const auto system = std::chrono::file_clock::to_sys(written);
    return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
}

bool setWrittenTime(const fs::path& path, long long secondsSince1970)
{
    const std::chrono::sys_seconds moment{std::chrono::seconds(secondsSince1970)};
    std::error_code error;
    fs::last_write_time(path, std::chrono::file_clock::from_sys(moment), error);
    return !error;
}

// ---- InputFile ---------------------------------------------------------------

InputFile::~InputFile()
{
    close();
}

void InputFile::close()
{
    // Nothing was written through this descriptor, so it is closed as a work file, without a
    // flush.
    if (fd_ >= 0)
        closeFile(fd_, Durability::WorkFile);
    fd_ = -1;
}

// ---- OutputFile --------------------------------------------------------------

OutputFile::~OutputFile()
{
    // The last resort for a file nobody closed: no flush and no result. Callers who need either
    // must call close() first.
    if (fd_ >= 0)
        closeFile(fd_, Durability::WorkFile);
}

bool OutputFile::write(const char* data, std::size_t size)
{
    // A failure sticks: later writes are refused, so no bytes land after a gap, and close() still
    // reports it.
    if (fd_ < 0 || failed_) {
        failed_ = true;
        return false;
    }
    if (!writeAll(fd_, data, size))
        failed_ = true;
    return !failed_;
}

bool OutputFile::close()
{
    // Reached when the open failed or never took place, and on a second close(): all give false.
    if (fd_ < 0) {
        failed_ = false;
        return false;
    }
    // closeFile comes first so that it runs after a failed write too.
    const bool ok = closeFile(fd_, durability_) && !failed_;
    fd_ = -1;
    failed_ = false;
    return ok;
}

// ---- Whole-file operations ---------------------------------------------------

bool canOpenForReading(const fs::path& path)
{
    InputFile file;
    return file.open(path) == 0;
}

bool writeFileAtomically(const fs::path& target, std::string_view bytes, FileAccess access)
{
    fs::path temporary;
    // The new file lies in the target's folder, so the rename at the end stays within one file
    // system.
    const int fd = createSiblingFile(target, access, temporary);
    if (fd < 0)
        return false;
    const bool ok = writeAll(fd, bytes.data(), bytes.size());
    return finishSibling(fd, ok, temporary, target, Durability::Flushed);
}

bool copyFile(const fs::path& from, const fs::path& to, FileAccess access, Durability durability)
{
    InputFile source;
    // The source is opened before the sibling is made, so a missing source leaves nothing to clear
    // away.
    if (source.open(from) != 0)
        return false;
    fs::path temporary;
    const int fd = createSiblingFile(to, access, temporary);
    if (fd < 0)
        return false;
    bool ok = true;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const std::size_t got = source.read(buffer.data(), buffer.size());
        if (got == 0)
            break;
        if (!writeAll(fd, buffer.data(), got)) {
            ok = false;
            break;
        }
    }
    return finishSibling(fd, ok, temporary, to, durability);
}

bool isSameFile(const fs::path& a, const fs::path& b)
{
    std::error_code ec;
    // With `ec` given, a path that does not exist yields false instead of an exception.
    return fs::equivalent(a, b, ec);
}
