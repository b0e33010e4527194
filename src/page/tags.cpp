#include "page/tags.h"

#include <algorithm>

#include "core/line_io.h"
#include "page/markers.h"
#include "platform/files.h"

namespace {

constexpr std::string_view kStartTag = "<wexel>";
constexpr std::string_view kEndTag = "</wexel>";

// The letter after the highest marker character; "A" when there is none.
int letterAfter(int highestMarker)
{
    return highestMarker + 1 == 1 ? 'A' : highestMarker + 1;
}

// One page line with its tags turned into markers, as one or more lines:
// `emit` takes each. The last piece keeps the line's own end, the others
// take `lineEnd`.
template <typename Emit>
void convertTagLine(const PageLine& line, int& letter, const std::string& lineEnd, Emit&& emit)
{
    const std::string& text = line.text;
    const auto start = text.find(kStartTag);
    const auto end = text.find(kEndTag);
    if (start == std::string::npos && end == std::string::npos) {
        emit(line);
        return;
    }

    std::vector<std::string> pieces;
    auto marker = [&letter](bool opening) {
        return opening ? fieldStartMarker(std::string(1, static_cast<char>(letter)))
                       : fieldEndMarker(std::string(1, static_cast<char>(letter)));
    };
    if (end == std::string::npos) {
        pieces.push_back(text.substr(0, start) + marker(true));
        pieces.push_back(text.substr(start + kStartTag.size()));
    } else if (start == std::string::npos) {
        pieces.push_back(text.substr(0, end) + marker(false) + text.substr(end + kEndTag.size()));
        ++letter;
    } else if (start < end) {
        pieces.push_back(text.substr(0, start) + marker(true));
        pieces.push_back(text.substr(start + kStartTag.size(), end - start - kStartTag.size()));
        pieces.push_back(marker(false) + text.substr(end + kEndTag.size()));
        ++letter;
    } else {
        pieces.push_back(text.substr(0, end) + marker(false));
        ++letter;
        pieces.push_back(text.substr(end + kEndTag.size(), start - end - kEndTag.size()) +
                         marker(true));
        pieces.push_back(text.substr(start + kStartTag.size()));
    }
    // An empty piece after a marker line would be a new empty line.
    std::erase_if(pieces, [](const std::string& piece) { return piece.empty(); });

    for (std::size_t p = 0; p < pieces.size(); ++p)
        emit(PageLine{pieces[p], p + 1 == pieces.size() ? line.end : lineEnd});
}

}  // namespace

int nextFieldLetter(const std::vector<std::string>& page)
{
    int highest = 0;
    for (const std::string& line : page) {
        int code = 0;
        if (markerCharacter(line, code))
            highest = std::max(highest, code);
    }
    return letterAfter(highest);
}

PageLines convertTags(const PageLines& page, int firstLetter)
{
    PageLines converted;
    int letter = firstLetter;
    for (std::size_t i = 0; i < page.size(); ++i)
        convertTagLine(page[i], letter, pageLineEnd(page, i),
                       [&converted](const PageLine& line) { converted.push_back(line); });
    return converted;
}

// Reads the page twice a line at a time (first for the highest marker and
// the page's line end, then to convert), so memory follows the longest line.
bool convertTagsInFile(const std::filesystem::path& pageCopy,
                       const std::filesystem::path& rewritten)
{
    LineReader page;
    if (page.open(pageCopy) != 0)
        return false;
    int highest = 0;
    std::string firstLineEnd;
    PageLine line;
    while (!page.atEnd()) {
        page.readLineInto(line.text, line.end);
        int code = 0;
        if (markerCharacter(line.text, code))
            highest = std::max(highest, code);
        if (firstLineEnd.empty())
            firstLineEnd = line.end;
    }
    if (firstLineEnd.empty())
        firstLineEnd = "\n";

    if (page.open(pageCopy) != 0)
        return false;
    LineWriter out;
    if (out.open(rewritten, LineWriter::Mode::Create, FileAccess::OwnerOnly,
                 Durability::WorkFile) != 0)
        return false;
    int letter = letterAfter(highest);
    while (!page.atEnd()) {
        page.readLineInto(line.text, line.end);
        convertTagLine(line, letter, line.end.empty() ? firstLineEnd : line.end,
                       [&out](const PageLine& converted) {
                           out.write(converted.text);
                           out.write(converted.end);
                       });
    }
    return out.close();
}
