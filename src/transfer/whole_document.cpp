#include "transfer/whole_document.h"

#include <algorithm>
#include <filesystem>

#include "core/app_state.h"
#include "platform/files.h"
#include "core/screen_ops.h"
#include "core/line_io.h"
#include "transfer/editor_run.h"
#include "transfer/lost_update.h"
#include "transfer/fetch.h"
#include "transfer/field_extraction.h"
#include "transfer/kept_edits.h"
#include "transfer/work_files.h"

namespace {

constexpr std::string_view kStartTag = "<wexel>";
constexpr std::string_view kEndTag = "</wexel>";

bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// A failed fetch leaves no page copy behind; an empty page is a page.
bool hasPage(const std::filesystem::path& page)
{
    std::error_code error;
    return std::filesystem::is_regular_file(page, error) && !error;
}

bool isEmptyFile(const std::filesystem::path& file)
{
    std::error_code error;
    return std::filesystem::file_size(file, error) == 0 || error;
}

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

// Converts the tags of the page file into `rewritten`, reading the page
// twice a line at a time (first for the highest marker and the page's line
// end, then to convert), so memory follows the longest line.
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

void wholeDocumentCycle(AppState& st)
{
    st.wholeDocumentMode = 0;
    if (contains(st.getReply, kFetchFailedText) || contains(st.getReply, kFileMissingText)) {
        reportFetchFailure(st);
        return;
    }
    // A refused login, for one, leaves no page: nothing may go up then.
    const std::filesystem::path pageCopy = localPageCopy(st);
    if (!hasPage(pageCopy)) {
        showMessage(st, kMessageFetchFailed);
        st.fetchStatus = kFetchStatusFetchFailed;
        return;
    }

    // The page as fetched: for the lost-update check, and to tell whether
    // anything changed (the editor changes the page copy itself).
    const std::filesystem::path fetched = workFile(st, kFetchedPageName);
    if (!copyFile(pageCopy, fetched, FileAccess::OwnerOnly, Durability::WorkFile)) {
        st.cycleOutcome = CycleOutcome::FileError;
        return;
    }
    if (!runEditorOn(st, pageCopy.string())) {
        reportEditorFailure(st);
        return;  // nothing was edited, so nothing is sent
    }

    const std::filesystem::path rewritten = workFile(st, kEditFileName);
    if (!convertTagsInFile(pageCopy, rewritten)) {
        st.cycleOutcome = CycleOutcome::FileError;
        return;
    }
    // Only a changed page goes up, and never an empty one: the live page
    // would be wiped out.
    const bool unchanged = sameFileBytes(rewritten, fetched) || isEmptyFile(rewritten);
    if (unchanged) {
        removeFile(rewritten);
        st.cycleOutcome = CycleOutcome::Unchanged;
        return;
    }
    if (!replaceFile(rewritten, pageCopy, Durability::WorkFile)) {
        st.cycleOutcome = CycleOutcome::FileError;
        return;
    }

    // A page changed meanwhile is never overwritten: the whole page would
    // go up over the other change.
    settleUpload(st, uploadPage(st, ChangedPage::Refuse));
}
