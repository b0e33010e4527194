// SHA-256 and Base64 of our own: the Windows build talks TLS through the
// system (Schannel) and has no crypto library to lend them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest sha256(std::string_view bytes);

// Standard Base64 with "=" padding.
std::string base64Encode(std::string_view bytes);

// Base64 as PEM carries it: line ends and blanks between the characters are
// skipped. Nothing for any other character or a cut-off end.
std::optional<std::string> base64Decode(std::string_view text);
