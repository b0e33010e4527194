// Comparing two files byte for byte.
#pragma once

#include <filesystem>

// True when both files hold the same bytes (read in blocks). False when
// either cannot be read.
bool sameFileBytes(const std::filesystem::path& a, const std::filesystem::path& b);
