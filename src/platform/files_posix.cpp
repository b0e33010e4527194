/*
 * Does the file operations with POSIX calls on plain descriptors, where -1 means not open.
 * createSiblingFile, writeAll and closeFile are the steps that files.cpp strings together, and
 * replaceFile ends them with a rename. The rename swaps the name in one step, and syncFolderOf
 * then puts the changed folder on the disk. moveFile falls back on copyFile, and so on that same
 * chain, when the two paths lie on different file systems.
 */
#include "platform/files.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/file_descriptors.h"

namespace fs = std::filesystem;

namespace {

// The kernel takes the umask off this mode when it creates the file: 0666 under umask 022 becomes
// 0644.
mode_t modeFor(FileAccess access)
{
    return access == FileAccess::OwnerOnly ? 0600 : 0666;
}

// A file's name is kept in its folder, so fsync on the file alone does not secure a new name or a
// rename. Failures here are not reported.
void syncFolderOf(const fs::path& path)
{
    fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        ::close(fd);
    }
}

}  // namespace

namespace file_descriptors {

bool writeAll(int fd, const char* data, std::size_t size)
{
    // write may take only part of the bytes: of 10 it may take 4, and the next round offers the
    // other 6. A signal before any byte was taken (EINTR) just repeats the call.
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

int createSiblingFile(const fs::path& target, FileAccess access, fs::path& name)
{
    fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // For "cfg/a.txt" the pattern is "cfg/.a.txt.XXXXXX"; mkostemp overwrites the six X's with the
    // name it found, so it needs a writable, zero-terminated buffer.
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    int fd = mkostemp(buffer.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    name = buffer.data();
    // mkostemp creates the file with mode 0600, which is right for OwnerOnly. For Shared the umask
    // is applied by hand, and umask can be read only by setting it, so it is put back at once.
    if (access == FileAccess::Shared) {
        mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }
    return fd;
}

bool closeFile(int fd, Durability durability)
{
    bool ok = durability == Durability::WorkFile || fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

}  // namespace file_descriptors

// ---- InputFile ---------------------------------------------------------------

int InputFile::open(const fs::path& path)
{
    close();
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        return errno;
    struct stat info {};
    // Opening a folder for reading succeeds on POSIX, so it has to be turned away here.
    if (fstat(fd_, &info) != 0 || S_ISDIR(info.st_mode)) {
        close();
        return EISDIR;
    }
    return 0;
}

std::size_t InputFile::read(char* buffer, std::size_t size)
{
    if (fd_ < 0)
        return 0;
    for (;;) {
        ssize_t got = ::read(fd_, buffer, size);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            return 0;
    }
}

// ---- OutputFile --------------------------------------------------------------

int OutputFile::open(const fs::path& path, Mode mode, FileAccess access, Durability durability)
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    failed_ = false;
    durability_ = durability;
    // O_NOFOLLOW makes the open fail when the last part of the path is a link, which matters for
    // Append, where nothing is unlinked first.
    int flags = O_WRONLY | O_CLOEXEC | O_NOFOLLOW;
    if (mode == Mode::Create) {
        // Replace, not truncate: the new file gets our permissions even
        // when an old one of that name had others.
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
            failed_ = true;
            return errno;
        }
        // With O_EXCL the open fails if something took the name after the unlink.
        flags |= O_CREAT | O_EXCL;
    } else {
        flags |= O_CREAT | O_APPEND;
    }
    fd_ = ::open(path.c_str(), flags, modeFor(access));
    if (fd_ < 0) {
        failed_ = true;
        return errno;
    }
    return 0;
}

// ---- Whole-file operations ---------------------------------------------------

bool removeFile(const fs::path& path)
{
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool moveFile(const fs::path& from, const fs::path& to)
{
    if (::rename(from.c_str(), to.c_str()) == 0) {
        syncFolderOf(to);
        return true;
    }
    // Only EXDEV, a target on another file system, is worth a copy; any other error would hit the
    // copy too or needs the caller.
    if (errno != EXDEV)
        return false;
    struct stat info {};
    FileAccess access = FileAccess::OwnerOnly;
    // 0066 covers reading and writing by group and others: 0644 gives 0044, so the copy is Shared,
    // while 0600 gives 0 and stays OwnerOnly.
    if (stat(from.c_str(), &info) == 0 && (info.st_mode & 0066) != 0)
        access = FileAccess::Shared;
    if (!copyFile(from, to, access))
        return false;
    return removeFile(from);
}

bool replaceFile(const fs::path& from, const fs::path& to, Durability durability)
{
    if (::rename(from.c_str(), to.c_str()) != 0)
        return false;
    if (durability == Durability::Flushed)
        syncFolderOf(to);
    return true;
}

bool flushToDisk(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const bool ok = fsync(fd) == 0;
    ::close(fd);
    // The file may have got its name by a link that was never flushed, so its folder is synced as
    // well.
    syncFolderOf(path);
    return ok;
}

void startWritingToDisk(const fs::path& path)
{
#ifdef __linux__
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return;
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    ::close(fd);
#else
    (void)path;
#endif
}

bool restrictToOwner(const fs::path& path)
{
    return ::chmod(path.c_str(), 0600) == 0;
}

std::optional<FileStamp> fileStamp(const fs::path& path)
{
    struct stat facts {};
    if (::stat(path.c_str(), &facts) != 0)
        return std::nullopt;
    // Whole seconds and nanoseconds become one count: 2 s and 5 ns give 2000000005.
    return FileStamp{static_cast<std::uintmax_t>(facts.st_size),
                     static_cast<std::int64_t>(facts.st_mtim.tv_sec) * 1000000000 +
                         facts.st_mtim.tv_nsec};
}

fs::path fileInFolder(const fs::path& folder, std::string_view name)
{
    return folder / std::string(name);
}

std::string_view editorLineEnd()
{
    return "\n";
}

std::string desktopTextFromUtf8(std::string_view utf8)
{
    return std::string(utf8);
}
