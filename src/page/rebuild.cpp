#include "page/rebuild.h"

#include "core/line_io.h"
#include "page/edited_text.h"
#include "page/markers.h"
#include "platform/files.h"

namespace {

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The rebuild, one page line at a time: `next` gives the page's lines in
// order, `write` takes the lines of the rebuilt page, `forEachNewLine` hands
// the field's new lines to its argument. The old field lines are read side
// by side with the new ones, so the rebuild also tells whether the page
// changed (line ends aside) without reading either page again. Nothing when
// the page has no start marker of `fieldId` or no end marker after it.
template <typename Next, typename Write, typename ForEachNewLine>
std::optional<PageComparison> rebuildLines(const std::string& fieldId, Next&& next, Write&& write,
                                           ForEachNewLine&& forEachNewLine)
{
    const std::string start = fieldStartMarker(fieldId);
    const std::string end = fieldEndMarker(fieldId);
    PageLine line;
    bool startFound = false;
    while (!startFound && next(line)) {
        write(line.text, line.end);
        startFound = contains(line.text, start);
    }
    // A start-marker line without a line end is the last line of the page:
    // no end marker can follow it.
    if (!startFound || line.end.empty())
        return std::nullopt;
    const std::string lineEnd = line.end;
    bool same = true;
    bool endFound = false;
    bool pageEnded = false;
    forEachNewLine([&](const std::string& text) {
        write(text, lineEnd);
        if (endFound || pageEnded) {
            same = false;  // more new lines than old ones
            return;
        }
        pageEnded = !next(line);
        endFound = !pageEnded && contains(line.text, end);
        if (pageEnded || endFound || line.text != text)
            same = false;
    });
    while (!endFound && !pageEnded && next(line)) {
        endFound = contains(line.text, end);
        if (!endFound)
            same = false;  // old lines left over
    }
    if (!endFound)
        return std::nullopt;  // without its end marker the rest of the page would be lost
    write(line.text, line.end);
    while (next(line))
        write(line.text, line.end);
    return same ? PageComparison::Unchanged : PageComparison::Changed;
}

}  // namespace

std::optional<PageLines> rebuildPageLines(const PageLines& page, const std::string& fieldId,
                                          const std::vector<std::string>& fieldLines)
{
    PageLines rebuilt;
    std::size_t index = 0;
    const bool done = rebuildLines(
                          fieldId,
                          [&](PageLine& line) {
                              if (index >= page.size())
                                  return false;
                              line = page[index++];
                              return true;
                          },
                          [&](const std::string& text, const std::string& end) {
                              rebuilt.push_back({text, end});
                          },
                          [&](const auto& take) {
                              for (const std::string& line : fieldLines)
                                  take(line);
                          })
                          .has_value();
    if (!done)
        return std::nullopt;
    return rebuilt;
}

std::optional<PageComparison> rebuildPage(const std::filesystem::path& page, const FieldEdit& edit,
                                          const std::filesystem::path& rebuiltFile)
{
    // Page in, rebuilt page out, line by line: memory follows the longest
    // line, not the size of the page.
    LineReader in;
    if (in.open(page) != 0)
        return std::nullopt;
    LineWriter rebuilt;
    if (rebuilt.open(rebuiltFile, LineWriter::Mode::Create, FileAccess::OwnerOnly,
                     Durability::WorkFile) != 0)
        return std::nullopt;
    const std::optional<PageComparison> comparison = rebuildLines(
        edit.fieldId,
        [&in](PageLine& line) {
            if (in.atEnd())
                return false;
            in.readLineInto(line.text, line.end);
            return true;
        },
        [&rebuilt](const std::string& text, const std::string& end) {
            rebuilt.write(text);
            rebuilt.write(end);
        },
        [&edit](const auto& take) { forEachConvertedLine(edit.editFile, edit.fieldIndent, take); });
    const bool written = rebuilt.close();
    if (!comparison || !written) {
        removeFile(rebuiltFile);
        return std::nullopt;
    }
    return comparison;
}

PageComparison comparePages(const std::filesystem::path& a, const std::filesystem::path& b)
{
    // Both files side by side, a line at a time.
    LineReader first;
    LineReader second;
    if (first.open(a) != 0 || second.open(b) != 0)
        return PageComparison::Changed;
    std::string firstLine, secondLine, lineEnd;
    while (true) {
        const bool firstDone = first.atEnd();
        const bool secondDone = second.atEnd();
        if (firstDone || secondDone)
            return firstDone && secondDone ? PageComparison::Unchanged : PageComparison::Changed;
        first.readLineInto(firstLine, lineEnd);
        second.readLineInto(secondLine, lineEnd);
        if (firstLine != secondLine)
            return PageComparison::Changed;
    }
}
