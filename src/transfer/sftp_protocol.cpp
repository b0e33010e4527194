/*
 * Builds requests as bytes, sends them over the channel and unpacks the replies. A method packs
 * its arguments with the put functions, send() adds length, type and a fresh id, and receive()
 * hands back the reply with that id for the take functions to read. start() must come first, as it
 * agrees on the version and learns whether posix-rename is offered; after that open() gives the
 * handle that reading, writing and close() need. A refusal by the server is noted in status_ and
 * detail_, a failed channel through lost(). readAll() and writeAll() keep several requests under
 * way and take the replies oldest first.
 */
#include "transfer/sftp_protocol.h"

#include <deque>
#include <map>

namespace {

// Packet types of the protocol.
enum : std::uint8_t {
    kInit = 1,
    kVersion = 2,
    kOpen = 3,
    kClose = 4,
    kReadRequest = 5,
    kWriteRequest = 6,
    kLstat = 7,
    kFstat = 8,
    kFsetstat = 10,
    kRemove = 13,
    kRealpath = 16,
    kStat = 17,
    kRename = 18,
    kExtended = 200,
    kStatusReply = 101,
    kHandleReply = 102,
    kDataReply = 103,
    kNameReply = 104,
    kAttributesReply = 105,
};

// Attribute flags.
constexpr std::uint32_t kHasSize = 0x1, kHasOwner = 0x2, kHasPermissions = 0x4, kHasTimes = 0x8,
                        kHasExtended = 0x80000000;

// The piece of one read request, and how many are in flight: what OpenSSH's
// own client uses.
constexpr std::uint32_t kPieceBytes = 32 * 1024;
// A write request with its data fits in one SSH packet of 32 KB (the
// largest OpenSSH takes on a session), as libssh2's own writes do: a piece
// of 32 KB would go out as a full packet and a small one.
constexpr std::uint32_t kWritePieceBytes = 30000;
// With pieces of 32 KB this asks for up to 2 MB ahead of what the sink has taken.
constexpr std::size_t kInFlight = 64;
// Writes in flight stay well inside the server's window for the session
// (2 MB on OpenSSH): 64 of them filled it, and waiting for the window to
// open again made a 10 MB upload about twice as slow as 16 (measured,
// bench/sftp_cycle.py; 4 to 32 took about the same).
constexpr std::size_t kWritesInFlight = 16;
// No reply of this protocol is near this; a larger length is not ours.
constexpr std::uint32_t kLongestPacket = 1024 * 1024;

// Used twice: start() looks for it among the server's extensions, and posixRename() sends it as
// the first string of its request.
constexpr char kPosixRename[] = "posix-rename@openssh.com";

}  // namespace

namespace sftp_wire {

// Most significant byte first, whatever the byte order of this machine: 5 goes out as 00 00 00 05.
void putU32(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xff);
}

void putU64(std::string& out, std::uint64_t value)
{
    putU32(out, static_cast<std::uint32_t>(value >> 32));
    putU32(out, static_cast<std::uint32_t>(value & 0xffffffff));
}

// The length comes first and there is no closing zero, so the text may hold any bytes, as a handle
// can.
void putString(std::string& out, std::string_view text)
{
    putU32(out, static_cast<std::uint32_t>(text.size()));
    out += text;
}

// Leaves `in` and `value` as they were when fewer than 4 bytes remain.
bool takeU32(std::string_view& in, std::uint32_t& value)
{
    if (in.size() < 4)
        return false;
    value = 0;
    // The cast to unsigned char matters: where char is signed, a byte such as 0xff would otherwise
    // widen to a negative number and overwrite the higher bits.
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(in[i]);
    in.remove_prefix(4);
    return true;
}

bool takeU64(std::string_view& in, std::uint64_t& value)
{
    std::uint32_t high = 0, low = 0;
    if (!takeU32(in, high) || !takeU32(in, low))
        return false;
    value = (static_cast<std::uint64_t>(high) << 32) | low;
    return true;
}

// The length is compared with what remains before anything is copied, so a false length cannot
// read past the end. On failure the 4 length bytes may already be taken from `in`; a caller gives
// up rather than trying again.
bool takeString(std::string_view& in, std::string& text)
{
    std::uint32_t length = 0;
    if (!takeU32(in, length) || in.size() < length)
        return false;
    text.assign(in.substr(0, length));
    in.remove_prefix(length);
    return true;
}

// The flags tell which fields follow, in a fixed order and with no marks between them. Each field
// present must be read even if unwanted, or the next would start at the wrong byte: flags 0x5 mean
// 8 bytes of size, then 4 of permissions. After false, some fields may already be filled.
bool takeAttributes(std::string_view& in, SftpAttributes& attributes)
{
    std::uint32_t flags = 0;
    if (!takeU32(in, flags))
        return false;
    if (flags & kHasSize) {
        std::uint64_t size = 0;
        if (!takeU64(in, size))
            return false;
        attributes.size = static_cast<long long>(size);
    }
    if (flags & kHasOwner) {
        std::uint32_t uid = 0, gid = 0;
        if (!takeU32(in, uid) || !takeU32(in, gid))
            return false;
        attributes.uid = uid;
        attributes.gid = gid;
    }
    if (flags & kHasPermissions) {
        std::uint32_t permissions = 0;
        if (!takeU32(in, permissions))
            return false;
        attributes.permissions = permissions;
    }
    if (flags & kHasTimes) {
        // The access time is read just to get past it to mtime.
        std::uint32_t atime = 0, mtime = 0;
        if (!takeU32(in, atime) || !takeU32(in, mtime))
            return false;
        attributes.mtime = mtime;
    }
    if (flags & kHasExtended) {
        std::uint32_t count = 0;
        if (!takeU32(in, count))
            return false;
        // The pairs are skipped. A huge count does no harm, as takeString() fails once the bytes
        // run out.
        for (std::uint32_t i = 0; i < count; ++i) {
            std::string name, value;
            if (!takeString(in, name) || !takeString(in, value))
                return false;
        }
    }
    return true;
}

}  // namespace sftp_wire

using namespace sftp_wire;

bool SftpClient::start()
{
    // INIT carries no request id, so it is built here and not by send(). Its length of 5 is the
    // type byte and the 4 bytes of version.
    std::string packet;
    putU32(packet, 5);
    packet += static_cast<char>(kInit);
    putU32(packet, 3);
    if (!channel_.send(packet)) {
        lost();
        return false;
    }
    // The answer has no id either: 4 bytes of length and the type, where receive() reads 9 bytes.
    char head[5];
    if (!channel_.receive(head, sizeof head)) {
        lost();
        return false;
    }
    std::string_view lengthBytes(head, 4);
    std::uint32_t length = 0;
    takeU32(lengthBytes, length);
    if (static_cast<std::uint8_t>(head[4]) != kVersion || length < 5 || length > kLongestPacket) {
        lost();
        return false;
    }
    // The length counts the type byte, which is already in `head`. The check for at least 5 above
    // also leaves room for the version.
    std::string body(length - 1, '\0');
    if (!channel_.receive(body.data(), body.size())) {
        lost();
        return false;
    }
    std::string_view in = body;
    std::uint32_t version = 0;
    if (!takeU32(in, version) || version < 3) {
        lost();
        return false;
    }
    std::string name, data;
    // What follows the version is pairs of name and data, up to the end of the body. A server that
    // lists none still starts, with posixRename_ left false.
    while (takeString(in, name) && takeString(in, data)) {
        if (name == kPosixRename && data == "1")
            posixRename_ = true;
    }
    return true;
}

void SftpClient::lost()
{
    status_ = SftpStatus::ConnectionLost;
    detail_ = "the SFTP connection failed";
}

// Returns the request's id, or 0 when the channel failed. Ids start at 1, so receive() can take 0
// as "never sent" and request() can chain the two without a check.
std::uint32_t SftpClient::send(std::uint8_t type, std::string payload)
{
    const std::uint32_t id = nextId_++;
    std::string packet;
    // The length counts the type byte and the id but not itself. Removing "/a" has a payload of 6
    // bytes, so the length is 11 and 15 bytes go out.
    putU32(packet, static_cast<std::uint32_t>(payload.size() + 5));
    packet += static_cast<char>(type);
    putU32(packet, id);
    packet += payload;
    if (!channel_.send(packet)) {
        lost();
        return 0;
    }
    return id;
}

// Replies come in the order of the requests on the servers known, but the
// protocol allows any order: one for another request waits here.
std::optional<SftpClient::Reply> SftpClient::receive(std::uint32_t id)
{
    if (id == 0)
        return std::nullopt;
    for (;;) {
        // An earlier call may already have read this reply. While waiting for 7, a reply to 8 is
        // put in early_, and the later receive(8) finds it here without touching the channel.
        if (auto early = early_.find(id); early != early_.end()) {
            Reply reply = std::move(early->second);
            early_.erase(early);
            return reply;
        }
        // Length (4), type (1) and request id (4). The length covers the last two, so the body is
        // length - 5 bytes and a length below 5 cannot be right.
        char head[9];
        if (!channel_.receive(head, sizeof head)) {
            lost();
            return std::nullopt;
        }
        std::string_view view(head, sizeof head);
        std::uint32_t length = 0, replyId = 0;
        takeU32(view, length);
        const auto type = static_cast<std::uint8_t>(view[0]);
        view.remove_prefix(1);
        takeU32(view, replyId);
        if (length < 5 || length > kLongestPacket) {
            lost();
            return std::nullopt;
        }
        Reply reply{type, std::string(length - 5, '\0')};
        if (!reply.body.empty() && !channel_.receive(reply.body.data(), reply.body.size())) {
            lost();
            return std::nullopt;
        }
        if (replyId == id)
            return reply;
        early_[replyId] = std::move(reply);
    }
}

std::optional<SftpClient::Reply> SftpClient::request(std::uint8_t type, std::string payload)
{
    return receive(send(type, std::move(payload)));
}

// A status reply: notes it; true for "OK".
bool SftpClient::noteStatus(const Reply& reply)
{
    if (reply.type != kStatusReply) {
        status_ = SftpStatus::Failure;
        detail_ = "unexpected reply";
        return false;
    }
    std::string_view in = reply.body;
    std::uint32_t code = 0;
    takeU32(in, code);
    // Codes above 4 have no value of their own in SftpStatus, so a code 8 becomes Failure, with
    // the server's words in detail_.
    status_ = code <= 4 ? static_cast<SftpStatus>(code) : SftpStatus::Failure;
    // Cleared first, so that a reply without a message does not keep the words of an earlier one.
    detail_.clear();
    takeString(in, detail_);
    return code == 0;
}

// For requests answered by a bare status. Without a reply, lost() has already set the status.
bool SftpClient::expectStatus(std::uint8_t type, std::string payload)
{
    const auto reply = request(type, std::move(payload));
    return reply && noteStatus(*reply);
}

std::optional<SftpAttributes> SftpClient::attributesOf(std::uint8_t type, std::string payload)
{
    const auto reply = request(type, std::move(payload));
    if (!reply)
        return std::nullopt;
    // A server that refuses answers with a status instead of attributes, and noteStatus() keeps
    // its reason. handleOf() and realPath() treat their replies the same way.
    if (reply->type != kAttributesReply) {
        noteStatus(*reply);
        return std::nullopt;
    }
    std::string_view in = reply->body;
    SftpAttributes attributes;
    if (!takeAttributes(in, attributes))
        return std::nullopt;
    return attributes;
}

std::optional<std::string> SftpClient::handleOf(std::uint8_t type, std::string payload)
{
    const auto reply = request(type, std::move(payload));
    if (!reply)
        return std::nullopt;
    if (reply->type != kHandleReply) {
        noteStatus(*reply);
        return std::nullopt;
    }
    std::string_view in = reply->body;
    std::string handle;
    if (!takeString(in, handle))
        return std::nullopt;
    return handle;
}

// The name reply holds a count and then the entries; the first name is the resolved path, and the
// rest of the body is ignored.
std::optional<std::string> SftpClient::realPath(const std::string& path)
{
    std::string payload;
    putString(payload, path);
    const auto reply = request(kRealpath, payload);
    if (!reply)
        return std::nullopt;
    if (reply->type != kNameReply) {
        noteStatus(*reply);
        return std::nullopt;
    }
    std::string_view in = reply->body;
    std::uint32_t count = 0;
    std::string name;
    if (!takeU32(in, count) || count < 1 || !takeString(in, name))
        return std::nullopt;
    return name;
}

std::optional<SftpAttributes> SftpClient::stat(const std::string& path)
{
    std::string payload;
    putString(payload, path);
    return attributesOf(kStat, payload);
}

// Describes a link itself, where stat() follows it, so this is the call to use with isLink().
std::optional<SftpAttributes> SftpClient::lstat(const std::string& path)
{
    std::string payload;
    putString(payload, path);
    return attributesOf(kLstat, payload);
}

std::optional<std::string> SftpClient::open(const std::string& path, std::uint32_t flags, int mode)
{
    std::string payload;
    putString(payload, path);
    putU32(payload, flags);
    // The request ends with an attribute block, which must be there even when it says nothing:
    // flags 0 and no fields. The mode matters just for a file being created, and is left out
    // otherwise.
    if (flags & kCreate) {
        putU32(payload, kHasPermissions);
        putU32(payload, static_cast<std::uint32_t>(mode));
    } else {
        putU32(payload, 0);
    }
    return handleOf(kOpen, payload);
}

bool SftpClient::close(const std::string& handle)
{
    std::string payload;
    putString(payload, handle);
    return expectStatus(kClose, payload);
}

std::optional<SftpAttributes> SftpClient::fstat(const std::string& handle)
{
    std::string payload;
    putString(payload, handle);
    return attributesOf(kFstat, payload);
}

// The mask drops the file type bits, so the permissions from fstat() can be passed on as they are:
// 0100644 is sent as 0644. Pass a known value, not the -1 of SftpAttributes.
bool SftpClient::setMode(const std::string& handle, long long permissions)
{
    std::string payload;
    putString(payload, handle);
    putU32(payload, kHasPermissions);
    putU32(payload, static_cast<std::uint32_t>(permissions & 07777));
    return expectStatus(kFsetstat, payload);
}

// One flag covers both ids, so neither can be sent alone. To change just the group, pass the
// file's present uid along.
bool SftpClient::setOwner(const std::string& handle, long long uid, long long gid)
{
    std::string payload;
    putString(payload, handle);
    putU32(payload, kHasOwner);
    putU32(payload, static_cast<std::uint32_t>(uid));
    putU32(payload, static_cast<std::uint32_t>(gid));
    return expectStatus(kFsetstat, payload);
}

// Offsets are handed out in steps of kPieceBytes before any reply is seen, so each piece but the
// last must be full. A file of 40000 bytes gives pieces of 32768 and 7232; the short one sets
// `ended`, and the requests already sent beyond it should bring no data.
bool SftpClient::readAll(const std::string& handle,
                         const std::function<bool(std::string_view)>& sink)
{
    std::deque<std::uint32_t> pending;  // request ids, in the order of their offsets
    std::uint64_t nextOffset = 0;
    bool ended = false;
    bool ok = true;
    while (ok && (!ended || !pending.empty())) {
        while (!ended && pending.size() < kInFlight) {
            std::string payload;
            putString(payload, handle);
            putU64(payload, nextOffset);
            putU32(payload, kPieceBytes);
            const std::uint32_t id = send(kReadRequest, payload);
            if (id == 0)
                return false;
            pending.push_back(id);
            nextOffset += kPieceBytes;
        }
        // Waiting for the oldest request is what gives the sink its pieces in file order, whatever
        // order the replies come in.
        const auto reply = receive(pending.front());
        pending.pop_front();
        if (!reply)
            return false;
        std::string data;
        std::string_view in = reply->body;
        const bool isData = reply->type == kDataReply;
        if (isData && !takeString(in, data))
            return false;
        if (ended) {
            // Past a short piece nothing more may come: data there means the
            // short piece left a hole.
            if (isData && !data.empty()) {
                status_ = SftpStatus::Failure;
                detail_ = "short read";
                ok = false;
            }
            continue;
        }
        if (isData) {
            // A sink that stops makes the result false but leaves status_ alone, so the caller
            // must remember that it stopped the read itself.
            if (!sink(data))
                ok = false;
            else if (data.size() < kPieceBytes)
                ended = true;
        } else if (!noteStatus(*reply) && status_ == SftpStatus::Eof) {
            // A file of exactly 65536 bytes has no short piece: its end shows as Eof on the third
            // request. An empty file gets Eof at once, and the sink is not called.
            ended = true;
        } else {
            ok = false;
        }
    }
    // Replies still owed are read, so the next request finds its own.
    while (!pending.empty()) {
        if (!receive(pending.front()))
            return false;
        pending.pop_front();
    }
    // Reaching the end may have left Eof in status_, which is no error for a whole read.
    if (ok)
        status_ = SftpStatus::Ok;
    return ok;
}

// Fills up to kWritesInFlight requests, then waits for the oldest reply before sending more. True
// means that the source reached its end and every write was answered with OK.
bool SftpClient::writeAll(const std::string& handle,
                          const std::function<long long(char*, std::size_t)>& source)
{
    std::deque<std::uint32_t> pending;
    std::uint64_t offset = 0;
    bool ended = false;
    bool ok = true;
    std::string piece(kWritePieceBytes, '\0');
    while (!ended || !pending.empty()) {
        while (ok && !ended && pending.size() < kWritesInFlight) {
            const long long got = source(piece.data(), piece.size());
            if (got < 0) {
                status_ = SftpStatus::Failure;
                detail_ = "the local file could not be read";
                ok = false;
                break;
            }
            if (got == 0) {
                ended = true;
                break;
            }
            std::string payload;
            putString(payload, handle);
            putU64(payload, offset);
            // The piece is copied into the payload, so the buffer can be filled again while this
            // write is still under way.
            putString(payload, std::string_view(piece.data(), static_cast<std::size_t>(got)));
            const std::uint32_t id = send(kWriteRequest, std::move(payload));
            if (id == 0)
                return false;
            pending.push_back(id);
            // Moves on by what the source gave, not by the buffer's size, so a short read leaves
            // no hole: 30000, 5000 and 30000 bytes go to offsets 0, 30000 and 35000.
            offset += static_cast<std::uint64_t>(got);
        }
        // After a local read error nothing new is sent, but the loop goes on until the writes in
        // flight are answered.
        if (!ok)
            ended = true;
        // Reached with an empty source, or when the source ends or fails with no write under way;
        // front() below needs an entry.
        if (pending.empty())
            break;
        const auto reply = receive(pending.front());
        pending.pop_front();
        if (!reply)
            return false;
        // The first refused write stops the sending, and the replies still due are read before
        // returning.
        if (!noteStatus(*reply) && ok) {
            ok = false;
            ended = true;
        }
    }
    return ok;
}

bool SftpClient::remove(const std::string& path)
{
    std::string payload;
    putString(payload, path);
    return expectStatus(kRemove, payload);
}

// An extended request starts with the extension's name, then its own arguments. Nothing here
// checks that the server knows it, so ask offersPosixRename() first.
bool SftpClient::posixRename(const std::string& from, const std::string& to)
{
    std::string payload;
    putString(payload, kPosixRename);
    putString(payload, from);
    putString(payload, to);
    return expectStatus(kExtended, payload);
}

bool SftpClient::rename(const std::string& from, const std::string& to)
{
    std::string payload;
    putString(payload, from);
    putString(payload, to);
    return expectStatus(kRename, payload);
}
