#include "transfer/page_lines.h"

#include "core/line_io.h"

std::optional<PageLines> readPageLines(const std::filesystem::path& file)
{
    LineReader reader;
    if (reader.open(file) != 0)
        return std::nullopt;
    PageLines lines;
    while (!reader.atEnd()) {
        PageLine line;
        reader.readLineInto(line.text, line.end);
        lines.push_back(std::move(line));
    }
    return lines;
}

bool writePageLines(const std::filesystem::path& file, const PageLines& lines)
{
    LineWriter writer;
    if (writer.open(file) != 0)
        return false;
    for (const PageLine& line : lines) {
        writer.write(line.text);
        writer.write(line.end);
    }
    return writer.close();
}

std::vector<std::string> lineTexts(const PageLines& lines)
{
    std::vector<std::string> texts;
    texts.reserve(lines.size());
    for (const PageLine& line : lines)
        texts.push_back(line.text);
    return texts;
}

std::vector<std::string> readLineTexts(const std::filesystem::path& file)
{
    return lineTexts(readPageLines(file).value_or(PageLines{}));
}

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
    if (preferred < lines.size() && !lines[preferred].end.empty())
        return lines[preferred].end;
    for (const PageLine& line : lines) {
        if (!line.end.empty())
            return line.end;
    }
    return "\n";
}
