// A page in memory as lines that keep their own line ends, so that every
// line written back outside the edited field is byte for byte the line that
// was fetched.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct PageLine {
    std::string text;
    std::string end;  // "\r\n", "\n", "\r", or "" for a last line without one
};
using PageLines = std::vector<PageLine>;

// Every line of `file`; nothing when it cannot be opened.
std::optional<PageLines> readPageLines(const std::filesystem::path& file);
// Writes the lines with their own ends; false when the file could not be
// written completely.
bool writePageLines(const std::filesystem::path& file, const PageLines& lines);

// The lines without their ends.
std::vector<std::string> lineTexts(const PageLines& lines);
// The lines of a text file without their ends; empty when it cannot be read.
std::vector<std::string> readLineTexts(const std::filesystem::path& file);
// Writes each line with the platform's line end ("\n").
bool writeTextLines(const std::filesystem::path& file, const std::vector<std::string>& lines);

// The line end new lines of this page take: that of line `preferred` when it
// has one, else the first one in the page, else "\n".
std::string pageLineEnd(const PageLines& lines, std::size_t preferred);
