/*
 * Does the file operations with Win32 calls and wraps each handle kept open in a C run-time
 * descriptor, so that the classes and files.cpp work as they do on POSIX. New files go through
 * createHandle, which adds the owner-only access list when asked. Replacing and moving go through
 * renameOver, and deleting, like renaming, is tried again for a while when another program holds
 * the file. Errors travel in GetLastError: retried, moveFile and errnoFromLastError read it after
 * a failed call, so nothing in between may overwrite it.
 */
#include "platform/files.h"

#include <windows.h>
#include <aclapi.h>
#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_descriptors.h"
#include "platform/win32_text.h"

namespace fs = std::filesystem;

namespace {

// Every handle lets others read, write and delete: a reader must never stop
// the atomic replace of a file it has open.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Callers expect the error numbers the POSIX half returns. Codes not listed become EIO. It must be
// called before any other Win32 call can change the last error.
int errnoFromLastError()
{
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DISK_FULL: return ENOSPC;
    default: return EIO;
    }
}

// A security descriptor whose list grants this user alone full access and
// inherits nothing from the folder: the counterpart of mode 0600.
class OwnerOnlySecurity {
  public:
    // Each step may fail and return early; `valid_` is set at the very end, so a half-built
    // descriptor is never handed out.
    OwnerOnlySecurity()
    {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
            return;
        DWORD size = 0;
        // Called without a buffer just to learn the size; the second call fills `user_`, which
        // holds both the TOKEN_USER and the identifier it points to.
        GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        user_.resize(size);
        const bool haveUser =
            size > 0 && GetTokenInformation(token, TokenUser, user_.data(), size, &size);
        CloseHandle(token);
        if (!haveUser)
            return;
        PSID sid = reinterpret_cast<TOKEN_USER*>(user_.data())->User.Sid;
        // Room for the list's header, one entry and the user's identifier. The entry's struct
        // already counts the identifier's first 4 bytes, so this is slightly more than needed:
        // with a 28-byte identifier 8 + 12 + 28 = 48, where 44 would do.
        const DWORD aclSize = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(sid);
        acl_.resize(aclSize);
        PACL acl = reinterpret_cast<PACL>(acl_.data());
        if (!InitializeAcl(acl, aclSize, ACL_REVISION) ||
            !AddAccessAllowedAce(acl, ACL_REVISION, FILE_ALL_ACCESS, sid) ||
            !InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) ||
            !SetSecurityDescriptorDacl(&descriptor_, TRUE, acl, FALSE) ||
            !SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED))
            return;
        // `attributes_` points to `descriptor_`, which points into `acl_`. The object must
        // therefore outlive the call that uses it and must not be copied, since a copy would point
        // back into the first one.
        attributes_.nLength = sizeof attributes_;
        attributes_.lpSecurityDescriptor = &descriptor_;
        attributes_.bInheritHandle = FALSE;
        valid_ = true;
    }

    SECURITY_ATTRIBUTES* attributes() { return valid_ ? &attributes_ : nullptr; }
    PACL acl() { return valid_ ? reinterpret_cast<PACL>(acl_.data()) : nullptr; }

  private:
    std::vector<unsigned char> user_;
    std::vector<unsigned char> acl_;
    SECURITY_DESCRIPTOR descriptor_{};
    SECURITY_ATTRIBUTES attributes_{};
    bool valid_ = false;
};

// A C run-time descriptor for a new handle, so InputFile and OutputFile keep
// one member on both systems. -1 with errno set on failure.
int descriptorFor(HANDLE handle, int flags)
{
    if (handle == INVALID_HANDLE_VALUE) {
        errno = errnoFromLastError();
        return -1;
    }
    // On success the descriptor owns the handle, and _close closes both; on failure the handle is
    // still ours and must be closed here. _O_BINARY stops the run-time from turning LF into CR LF.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        errno = EMFILE;
    }
    return fd;
}

HANDLE createHandle(const fs::path& path, DWORD access, DWORD disposition, FileAccess fileAccess)
{
    // Lives until CreateFileW has returned, because `security` points into it.
    OwnerOnlySecurity ownerOnly;
    SECURITY_ATTRIBUTES* security =
        fileAccess == FileAccess::OwnerOnly ? ownerOnly.attributes() : nullptr;
    return CreateFileW(path.c_str(), access, kShareAll, security, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Sharing violations pass: a virus scanner or an indexer may hold the file
// for a moment.
template <typename Operation> bool retried(Operation operation)
{
    // `operation` must leave its error in GetLastError when it returns false. At most 21 tries
    // with 20 pauses of 50 ms, so a file that stays locked costs about one second. Any error
    // outside the three listed ends the loop at once.
    for (int attempt = 0;; ++attempt) {
        if (operation())
            return true;
        const DWORD error = GetLastError();
        if (attempt >= 20 || (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED &&
                              error != ERROR_LOCK_VIOLATION))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Puts `from` in the place of `to` in one step. ReplaceFileW also works
// while another handle reads `to`; MoveFileExW covers a missing `to`.
bool renameOver(const fs::path& from, const fs::path& to)
{
    // A folder never gives way to a file (Wine's ReplaceFileW lets it, and
    // the folder's files are lost).
    const DWORD attributes = GetFileAttributesW(to.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    // Both ways of renaming are in one operation, so each new try starts again with ReplaceFileW,
    // whether or not `to` has appeared or gone in the meantime.
    return retried([&] {
        if (ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                         nullptr, nullptr))
            return true;
        // Only a file that was not found leads on to MoveFileExW. When it is `from` that is
        // missing, that call fails as well and its error is the one reported.
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            SetLastError(error);
            return false;
        }
        // Copying is not among the flags, so a target on another drive fails with
        // ERROR_NOT_SAME_DEVICE, which moveFile looks for.
        return MoveFileExW(from.c_str(), to.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    });
}

}  // namespace

namespace file_descriptors {

bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        // _write takes an unsigned count and returns an int, so a piece must stay below 2 GiB. 3
        // GiB go out as three pieces of 1 GiB.
        const unsigned chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
        const int written = _write(fd, data, chunk);
        // Zero counts as a failure too; otherwise the loop would never end.
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

int createSiblingFile(const fs::path& target, FileAccess access, fs::path& name)
{
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::wstring stem = L"." + target.filename().wstring() + L".";
    // The process number keeps programs apart and the tick count keeps calls apart. Process 2 at
    // tick 500 starts at 2 * 1000003 + 500 = 2000506, and its second attempt uses 2008425.
    const unsigned long long seed =
        static_cast<unsigned long long>(GetCurrentProcessId()) * 1000003ull + GetTickCount64();
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = folder / (stem + std::to_wstring(seed + attempt * 7919ull));
        // CREATE_NEW fails when the name is taken, so finding a free name and claiming it are one
        // step.
        HANDLE handle = createHandle(candidate, GENERIC_WRITE, CREATE_NEW, access);
        if (handle == INVALID_HANDLE_VALUE) {
            // Only a taken name is worth another attempt; a missing folder or lacking rights would
            // fail all 100 times.
            if (GetLastError() == ERROR_FILE_EXISTS)
                continue;
            return -1;
        }
        name = candidate;
        return descriptorFor(handle, _O_WRONLY);
    }
    return -1;
}

bool closeFile(int fd, Durability durability)
{
    // _commit is the run-time's flush to the disk. _close stands first in the next line so that
    // the descriptor is released even when the flush failed.
    bool ok = durability == Durability::WorkFile || _commit(fd) == 0;
    return _close(fd) == 0 && ok;
}

}  // namespace file_descriptors

// ---- InputFile ---------------------------------------------------------------

int InputFile::open(const fs::path& path)
{
    // An object may be opened again: the earlier file is closed first.
    close();
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        // A folder cannot be opened this way; say so as on Linux.
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return EISDIR;
        return errnoFromLastError();
    }
    fd_ = descriptorFor(handle, _O_RDONLY);
    // descriptorFor leaves its reason in errno.
    return fd_ < 0 ? errno : 0;
}

std::size_t InputFile::read(char* buffer, std::size_t size)
{
    if (fd_ < 0)
        return 0;
    // As in writeAll, the count must fit an int. A shorter read is no problem, since callers go on
    // until they get 0.
    const unsigned chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
    const int got = _read(fd_, buffer, chunk);
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

// ---- OutputFile --------------------------------------------------------------

int OutputFile::open(const fs::path& path, Mode mode, FileAccess access, Durability durability)
{
    // A file still open from before is dropped without a flush, and its result is lost; call
    // close() first to learn it.
    if (fd_ >= 0)
        _close(fd_);
    fd_ = -1;
    failed_ = false;
    durability_ = durability;
    HANDLE handle = INVALID_HANDLE_VALUE;
    if (mode == Mode::Create) {
        // Replace, not truncate: the new file gets our access list even
        // when an old one of that name had another.
        if (!removeFile(path)) {
            failed_ = true;
            return errnoFromLastError();
        }
        // CREATE_NEW also fails when a file of that name appears after the removal, so an access
        // list other than ours is never taken over.
        handle = createHandle(path, GENERIC_WRITE, CREATE_NEW, access);
    } else {
        // With FILE_APPEND_DATA and no FILE_WRITE_DATA the system puts each write at the end of
        // the file, even when another handle has made it longer. OPEN_ALWAYS creates a missing
        // file.
        handle = createHandle(path, FILE_APPEND_DATA, OPEN_ALWAYS, access);
    }
    fd_ = descriptorFor(handle, mode == Mode::Append ? _O_WRONLY | _O_APPEND : _O_WRONLY);
    if (fd_ < 0) {
        failed_ = true;
        return errno;
    }
    return 0;
}

// ---- Whole-file operations ---------------------------------------------------

bool removeFile(const fs::path& path)
{
    // A file that is already gone counts as success inside the loop, so it costs no waiting. One
    // held open by a program that does not share deletion is tried again.
    return retried([&] {
        if (DeleteFileW(path.c_str()))
            return true;
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return true;
        // OutputFile::open reads this error after a failed removal.
        SetLastError(error);
        return false;
    });
}

bool moveFile(const fs::path& from, const fs::path& to)
{
    if (renameOver(from, to))
        return true;
    // Another drive: copy, and delete the original only once the copy is whole.
    if (GetLastError() != ERROR_NOT_SAME_DEVICE &&
        GetLastError() != ERROR_UNABLE_TO_MOVE_REPLACEMENT)
        return false;
    // copyFile makes its temporary file beside `to`, so its own rename stays on one drive and does
    // not come back here.
    if (!copyFile(from, to, FileAccess::OwnerOnly))
        return false;
    return removeFile(from);
}

// A rename within one volume needs no flush of its own on Windows.
bool replaceFile(const fs::path& from, const fs::path& to, Durability)
{
    return renameOver(from, to);
}

// Windows has no request to start writing without waiting.
void startWritingToDisk(const fs::path&) {}

bool flushToDisk(const fs::path& path)
{
    // FlushFileBuffers needs a handle with write access, unlike fsync on Linux, so a read-only
    // file gives false.
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const bool ok = FlushFileBuffers(handle) != 0;
    CloseHandle(handle);
    return ok;
}

bool restrictToOwner(const fs::path& path)
{
    OwnerOnlySecurity ownerOnly;
    // A null list would mean full access for everybody, so without a list of our own the file is
    // left as it is.
    if (ownerOnly.acl() == nullptr)
        return false;
    std::wstring name = path.wstring();
    // The protected flag cuts off the entries inherited from the folder; without it they would
    // stay in force beside ours.
    return SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                                 DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                 nullptr, nullptr, ownerOnly.acl(), nullptr) == ERROR_SUCCESS;
}

std::optional<FileStamp> fileStamp(const fs::path& path)
{
    WIN32_FILE_ATTRIBUTE_DATA facts{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &facts))
        return std::nullopt;
    // Windows gives 64-bit values as two halves: high 1 and low 5 make 4294967296 + 5 =
    // 4294967301. Widening before the shift keeps the high half from being lost.
    const auto join = [](DWORD high, DWORD low) {
        return (static_cast<std::uint64_t>(high) << 32) | low;
    };
    return FileStamp{join(facts.nFileSizeHigh, facts.nFileSizeLow),
                     static_cast<std::int64_t>(join(facts.ftLastWriteTime.dwHighDateTime,
                                                    facts.ftLastWriteTime.dwLowDateTime))};
}

fs::path fileInFolder(const fs::path& folder, std::string_view name)
{
    // Paths are UTF-16 here; plain bytes would be read in the system's code page, not in 437.
    return folder / wideFromCp437(name);
}

std::string_view editorLineEnd()
{
    return "\r\n";
}

std::string desktopTextFromUtf8(std::string_view utf8)
{
    const std::wstring wide = wideFromUtf8(utf8);
    // WideCharToMultiByte treats a length of 0 as an error, so empty text ends here.
    if (wide.empty())
        return {};
    // The first call only counts the bytes, the second writes them. The length is passed in, so no
    // closing zero is counted: "á €" gives 3.
    const int size = WideCharToMultiByte(1252, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, "?", nullptr);
    std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(1252, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                            "?", nullptr);
    return text;
}
