// Whether a field reads the same in two copies of a page.
#pragma once

#include <filesystem>
#include <string>

// True when field `fieldId` holds the same lines, line ends included, in
// both pages, each with a start marker line that has a line end and an end
// marker after it. Memory follows the longest line.
bool sameFieldText(const std::filesystem::path& fetched, const std::filesystem::path& current,
                   const std::string& fieldId);
