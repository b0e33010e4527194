// MD5 of our own, for the old colon form of a host key's fingerprint that
// some hosting providers still publish. Never used to decide trust.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

using Md5Digest = std::array<std::uint8_t, 16>;

Md5Digest md5(std::string_view bytes);
