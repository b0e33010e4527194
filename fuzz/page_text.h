// For the fuzz targets: a page split into lines the way the program reads
// it (CR LF, LF or CR end a line; a last line may have no end).
#pragma once

#include <string>
#include <vector>

struct SplitLine {
    std::string text;
    std::size_t start = 0;  // offset of the line in the page
    std::size_t next = 0;   // offset just after its line end
};

inline std::vector<SplitLine> splitPage(const std::string& page)
{
    std::vector<SplitLine> lines;
    std::size_t at = 0;
    while (at < page.size()) {
        const std::size_t end = page.find_first_of("\r\n", at);
        SplitLine line;
        line.start = at;
        if (end == std::string::npos) {
            line.text = page.substr(at);
            line.next = page.size();
        } else {
            line.text = page.substr(at, end - at);
            line.next =
                end + (page[end] == '\r' && end + 1 < page.size() && page[end + 1] == '\n' ? 2 : 1);
        }
        at = line.next;
        lines.push_back(std::move(line));
    }
    return lines;
}
