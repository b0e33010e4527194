// Generated HTML pages for the benchmarks: filler lines around the marker
// pair of field A (and a short field B further down), written in blocks so
// that making a 100 MB page takes no more memory than a small one.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

struct PageShape {
    std::size_t pageBytes = 100 * 1024;  // about; the page ends on a whole line
    std::size_t fieldBytes = 400;        // bytes of field lines between the markers of A
    std::size_t lineBytes = 80;          // length of every generated line, line end excluded
    std::size_t longLineBytes = 0;  // when set: one filler line of this length before the field
    bool crlf = false;              // CR LF line ends instead of LF
};

// Writes the page; false when the file could not be written.
bool writeGeneratedPage(const std::filesystem::path& path, const PageShape& shape);

// A short name for a shape, for benchmark labels ("100KB/small").
std::string describeSize(std::size_t bytes);
