// A page in memory as lines that keep their own line ends, so that every
// line written back outside the edited field is byte for byte the line that
// was fetched.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct PageLine {
    std::string text;
    std::string end;  // "\r\n", "\n", "\r", or "" for a last line without one
};
using PageLines = std::vector<PageLine>;

// Writes each line with the platform's line end ("\n").
bool writeTextLines(const std::filesystem::path& file, const std::vector<std::string>& lines);

// The line end new lines of this page take: that of line `preferred` when it
// has one, else the first one in the page, else "\n".
std::string pageLineEnd(const PageLines& lines, std::size_t preferred);
