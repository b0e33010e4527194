/*
 * Fills a buffer from getrandom, which may be interrupted or give fewer bytes than asked, and
 * makes the hexadecimal text only once the buffer is full.
 */
#include "platform/random_bytes.h"

#include <sys/random.h>

#include <cerrno>
#include <vector>

#include "platform/hex_text.h"

std::optional<std::string> randomHex(std::size_t count)
{
    std::vector<unsigned char> bytes(count);
    std::size_t filled = 0;
    while (filled < count) {
        const ssize_t got = getrandom(bytes.data() + filled, count - filled, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return std::nullopt;
        filled += static_cast<std::size_t>(got);
    }
    return hexText(bytes.data(), bytes.size());
}
