#include "transfer/whole_document.h"

#include <algorithm>
#include <filesystem>

#include "control/app_state.h"
#include "platform/files.h"
#include "screen/message_area.h"
#include "transfer/editor_run.h"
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

bool hasPage(const std::filesystem::path& page)
{
    std::error_code error;
    return std::filesystem::is_regular_file(page, error) &&
           std::filesystem::file_size(page, error) > 0 && !error;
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
    return highest + 1 == 1 ? 'A' : highest + 1;
}

PageLines convertTags(const PageLines& page, int firstLetter)
{
    PageLines converted;
    int letter = firstLetter;
    for (std::size_t i = 0; i < page.size(); ++i) {
        const std::string& text = page[i].text;
        const auto start = text.find(kStartTag);
        const auto end = text.find(kEndTag);
        if (start == std::string::npos && end == std::string::npos) {
            converted.push_back(page[i]);
            continue;
        }

        // The pieces of this line; the last keeps the line's own end.
        std::vector<std::string> pieces;
        auto marker = [&letter](bool opening) {
            return opening ? fieldStartMarker(std::string(1, static_cast<char>(letter)))
                           : fieldEndMarker(std::string(1, static_cast<char>(letter)));
        };
        if (end == std::string::npos) {
            pieces.push_back(text.substr(0, start) + marker(true));
            pieces.push_back(text.substr(start + kStartTag.size()));
        } else if (start == std::string::npos) {
            pieces.push_back(text.substr(0, end) + marker(false) +
                             text.substr(end + kEndTag.size()));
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

        const std::string lineEnd = pageLineEnd(page, i);
        for (std::size_t p = 0; p < pieces.size(); ++p)
            converted.push_back({pieces[p], p + 1 == pieces.size() ? page[i].end : lineEnd});
    }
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
        st.fetchStatus = 1;
        return;
    }

    if (!runEditorOn(st, pageCopy.string()))
        return;  // nothing was edited, so nothing is sent

    const std::optional<PageLines> page = readPageLines(pageCopy);
    if (!page)
        return;
    const PageLines converted = convertTags(*page, nextFieldLetter(lineTexts(*page)));
    const std::filesystem::path rewritten = workFile(st, "wexel.001");
    if (!writePageLines(rewritten, converted) || !replaceFile(rewritten, pageCopy))
        return;

    if (!uploadPage(st)) {
        st.uploadFailed = 1;
        keepFailedUpload(st);
        reportUploadFailure(st);
    }
}
