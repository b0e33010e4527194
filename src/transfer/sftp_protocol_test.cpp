/*
 * Tests whole-file reads and writes through SftpClient, and the parsing of file attributes,
 * without a network. FileServer takes the place of the connection: send gathers the client's bytes
 * into packets and answers the complete ones at once, and receive hands out the queued replies.
 * Held replies join the queue when it runs short, so the client must match replies to requests by
 * id. The last test needs no server and parses bytes built by hand.
 */
#include "transfer/sftp_protocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

namespace {

using namespace sftp_wire;

// A server of one file in memory that answers READ and WRITE requests,
// holding back every other reply so that replies come out of order, as the
// protocol allows.
class FileServer : public ByteChannel {
  public:
    explicit FileServer(std::string contents) : file(std::move(contents)) {}
    std::string file;
    bool shuffle = true;

    bool send(std::string_view bytes) override
    {
        sent_ += bytes;
        // One send may carry several packets or part of one; an incomplete packet stays in sent_
        // until later bytes finish it.
        while (sent_.size() >= 4) {
            std::string_view in = sent_;
            std::uint32_t length = 0;
            takeU32(in, length);
            if (in.size() < length)
                break;
            answer(in.substr(0, length));
            // Erased after the answer, because the packet passed to it is a view into sent_. The 4
            // is the length field, which the length does not count.
            sent_.erase(0, 4 + length);
        }
        return true;
    }

    bool receive(char* buffer, std::size_t size) override
    {
        if (replies_.size() < size) {
            // Replies held back go out when the client waits for them.
            for (auto& held : held_)
                replies_ += held;
            held_.clear();
        }
        // Fails instead of waiting, with nothing taken from the queue: no further reply can come
        // until the client sends again.
        if (replies_.size() < size)
            return false;
        std::copy_n(replies_.data(), size, buffer);
        replies_.erase(0, size);
        return true;
    }

  private:
    void reply(std::uint8_t type, std::uint32_t id, const std::string& body)
    {
        std::string packet;
        // The length covers the type byte and the four-byte id besides the body.
        putU32(packet, static_cast<std::uint32_t>(body.size() + 5));
        packet += static_cast<char>(type);
        putU32(packet, id);
        packet += body;
        if (shuffle && (id % 2) == 1)
            held_.push_back(packet);
        else
            replies_ += packet;
    }

    void answer(std::string_view packet)
    {
        const auto type = static_cast<std::uint8_t>(packet[0]);
        packet.remove_prefix(1);
        std::uint32_t id = 0;
        takeU32(packet, id);
        std::string handle;
        takeString(packet, handle);
        std::uint64_t offset = 0;
        takeU64(packet, offset);
        std::string body;
        if (type == 5) {  // READ
            std::uint32_t length = 0;
            takeU32(packet, length);
            // Also keeps substr below from throwing on an offset past the end. An empty file gets
            // this reply at offset 0.
            if (offset >= file.size()) {
                putU32(body, 1);  // EOF
                putString(body, "");
                putString(body, "");
                reply(101, id, body);
                return;
            }
            // substr stops at the end of the file, so the last piece may be short: one byte at
            // offset 32768 of 32769.
            putString(body, std::string_view(file).substr(offset, length));
            reply(103, id, body);
        } else if (type == 6) {  // WRITE
            std::string data;
            takeString(packet, data);
            // A write past the current end grows the file first, since replace throws when the
            // offset lies beyond it.
            if (file.size() < offset + data.size())
                file.resize(offset + data.size());
            file.replace(offset, data.size(), data);
            putU32(body, 0);
            putString(body, "");
            putString(body, "");
            reply(101, id, body);
        }
    }

    std::string sent_;
    std::string replies_;
    std::deque<std::string> held_;
};

std::string filled(std::size_t size)
{
    std::string text(size, '\0');
    // Without i / 251 the text would repeat every 26 bytes, and 32 KB pieces 13 apart would be
    // identical, hiding a swap.
    for (std::size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return text;
}

// Sizes around the 32 KB piece and beyond the requests in flight.
const std::size_t kSizes[] = {0, 1, 32 * 1024 - 1, 32 * 1024, 32 * 1024 + 1, 3 * 1024 * 1024 + 5};

TEST(SftpProtocol, ReadsTheWholeFileWithRepliesOutOfOrder)
{
    for (const std::size_t size : kSizes) {
        FileServer server(filled(size));
        SftpClient client(server);
        std::string read;
        EXPECT_TRUE(client.readAll("h", [&](std::string_view piece) {
            read += piece;
            return true;
        })) << size;
        EXPECT_EQ(read, server.file) << size;
    }
}

TEST(SftpProtocol, WritesTheWholeFileWithRepliesOutOfOrder)
{
    for (const std::size_t size : kSizes) {
        const std::string source = filled(size);
        FileServer server("");
        SftpClient client(server);
        std::size_t offset = 0;
        EXPECT_TRUE(client.writeAll("h", [&](char* buffer, std::size_t room) {
            // Comes to 0 once the source is used up, on the first call for size 0.
            const std::size_t n = std::min(room, source.size() - offset);
            std::copy_n(source.data() + offset, n, buffer);
            offset += n;
            return static_cast<long long>(n);
        })) << size;
        EXPECT_EQ(server.file, source) << size;
    }
}

TEST(SftpProtocol, AttributesAsTheServerSendsThem)
{
    std::string bytes;
    // The flags announce which fields follow, in this order: size, owner and group, permissions,
    // times, extended pairs.
    putU32(bytes, 0x1 | 0x2 | 0x4 | 0x8 | 0x80000000);
    putU64(bytes, 12345);
    putU32(bytes, 1000);
    putU32(bytes, 33);
    putU32(bytes, 0100640);
    putU32(bytes, 1);
    putU32(bytes, 1700000000);
    putU32(bytes, 1);
    putString(bytes, "name@example");
    putString(bytes, "value");
    std::string_view in = bytes;
    SftpAttributes attributes;
    ASSERT_TRUE(takeAttributes(in, attributes));
    EXPECT_TRUE(in.empty());
    EXPECT_EQ(attributes.size, 12345);
    EXPECT_EQ(attributes.gid, 33);
    EXPECT_EQ(attributes.permissions, 0100640);
    EXPECT_EQ(attributes.mtime, 1700000000);
    EXPECT_TRUE(attributes.isRegular());
    EXPECT_FALSE(attributes.isLink());
    // Cut short: not read.
    std::string_view cut = std::string_view(bytes).substr(0, 10);
    // Ten bytes hold the flags and six of the size's eight bytes.
    EXPECT_FALSE(takeAttributes(cut, attributes));
}

}  // namespace
