// The SFTP protocol (version 3, as OpenSSH speaks it), of our own over any
// byte channel: the transfer library's own SFTP layer cannot send the
// posix-rename extension, which alone replaces a page in one step on
// OpenSSH servers.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The channel the protocol speaks over: both return false when the
// connection failed or stalled.
class ByteChannel {
  public:
    virtual ~ByteChannel() = default;
    virtual bool send(std::string_view bytes) = 0;
    virtual bool receive(char* buffer, std::size_t size) = 0;  // exactly `size` bytes
};

// What the server says of a file; each value -1 when it does not say.
struct SftpAttributes {
    long long size = -1;
    long long uid = -1;
    long long gid = -1;
    long long permissions = -1;  // with the file type bits (S_IFLNK ...)
    long long mtime = -1;
    bool isLink() const { return permissions >= 0 && (permissions & 0170000) == 0120000; }
    bool isRegular() const { return permissions >= 0 && (permissions & 0170000) == 0100000; }
};

// The status codes of the protocol that the program tells apart.
enum class SftpStatus : std::uint32_t {
    Ok = 0,
    Eof = 1,
    NoSuchFile = 2,
    PermissionDenied = 3,
    Failure = 4,
    ConnectionLost = 0xffffffff,  // ours: no answer came
};

class SftpClient {
  public:
    explicit SftpClient(ByteChannel& channel) : channel_(channel) {}

    // INIT and VERSION; notes the extensions the server offers.
    bool start();
    bool offersPosixRename() const { return posixRename_; }

    // The last status a request ended with, and the server's words.
    SftpStatus status() const { return status_; }
    const std::string& detail() const { return detail_; }

    std::optional<std::string> realPath(const std::string& path);
    std::optional<SftpAttributes> stat(const std::string& path);
    std::optional<SftpAttributes> lstat(const std::string& path);

    // Flags of open().
    static constexpr std::uint32_t kRead = 0x01, kWrite = 0x02, kCreate = 0x08, kTruncate = 0x10,
                                   kExclusive = 0x20;
    std::optional<std::string> open(const std::string& path, std::uint32_t flags, int mode = 0600);
    bool close(const std::string& handle);
    std::optional<SftpAttributes> fstat(const std::string& handle);
    bool setMode(const std::string& handle, long long permissions);
    bool setOwner(const std::string& handle, long long uid, long long gid);

    // Reads the whole file from offset 0, several requests in flight; `sink`
    // takes each piece in order and returns false to stop. False on a failed
    // read (status() says why).
    bool readAll(const std::string& handle, const std::function<bool(std::string_view)>& sink);
    // Writes what `source` gives (it fills the buffer, returns the length,
    // 0 at the end, -1 on a local error) from offset 0, several in flight.
    bool writeAll(const std::string& handle,
                  const std::function<long long(char*, std::size_t)>& source);

    bool remove(const std::string& path);
    // posix-rename: replaces `to` in one step.
    bool posixRename(const std::string& from, const std::string& to);
    // The protocol's own rename, which fails where `to` exists.
    bool rename(const std::string& from, const std::string& to);

  private:
    struct Reply {
        std::uint8_t type = 0;
        std::string body;  // after the request id
    };
    std::uint32_t send(std::uint8_t type, std::string payload);
    std::optional<Reply> receive(std::uint32_t id);
    std::optional<Reply> request(std::uint8_t type, std::string payload);
    bool expectStatus(std::uint8_t type, std::string payload);
    std::optional<SftpAttributes> attributesOf(std::uint8_t type, std::string payload);
    std::optional<std::string> handleOf(std::uint8_t type, std::string payload);
    bool noteStatus(const Reply& reply);
    void lost();

    ByteChannel& channel_;
    std::map<std::uint32_t, Reply> early_;  // replies that came before their turn
    std::uint32_t nextId_ = 1;
    bool posixRename_ = false;
    SftpStatus status_ = SftpStatus::Ok;
    std::string detail_;
};

// The protocol's byte forms, for the client and its tests.
namespace sftp_wire {
void putU32(std::string& out, std::uint32_t value);
void putU64(std::string& out, std::uint64_t value);
void putString(std::string& out, std::string_view text);
// Reads from the front of `in`; false when it is too short.
bool takeU32(std::string_view& in, std::uint32_t& value);
bool takeU64(std::string_view& in, std::uint64_t& value);
bool takeString(std::string_view& in, std::string& text);
bool takeAttributes(std::string_view& in, SftpAttributes& attributes);
}  // namespace sftp_wire
