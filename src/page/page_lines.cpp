/*
 * Writes lines of text to a file, and picks the line end that lines added to a page take.
 */
#include "page/page_lines.h"

#include "core/line_io.h"

bool writeTextLines(const std::filesystem::path& file, const std::vector<std::string>& lines)
{
    LineWriter writer;
    if (writer.open(file) != 0)
        return false;
    for (const std::string& line : lines) {
        writer.write(line);
        writer.write("\n");
    }
    return writer.close();
}

std::string pageLineEnd(const PageLines& lines, std::size_t preferred)
{
    // The size test comes first, so an index past the last line falls through to the search, as
    // does an empty page.
    if (preferred < lines.size() && !lines[preferred].end.empty())
        return lines[preferred].end;
    for (const PageLine& line : lines) {
        if (!line.end.empty())
            return line.end;
    }
    return "\n";
}
