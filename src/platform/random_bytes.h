// Random bytes from the system's own source of them, fit for secrets.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// `count` random bytes as lower-case hexadecimal digits (two per byte);
// nothing when the system's source cannot be read.
std::optional<std::string> randomHex(std::size_t count);
