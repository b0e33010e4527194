/*
 * Fills the whole buffer with one call to the system's generator and gives no text unless that
 * call returns zero, its success status.
 */
#include "platform/random_bytes.h"

#include <windows.h>
#include <bcrypt.h>

#include <vector>

#include "platform/hex_text.h"

std::optional<std::string> randomHex(std::size_t count)
{
    std::vector<unsigned char> bytes(count);
    if (BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(count),
                        BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0)
        return std::nullopt;
    return hexText(bytes.data(), bytes.size());
}
