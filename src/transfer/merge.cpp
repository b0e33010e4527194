#include "transfer/merge.h"

#include <cctype>

#include "control/app_state.h"
#include "platform/files.h"
#include "screen/message_area.h"
#include "settings/profile_store.h"
#include "transfer/edited_text.h"
#include "transfer/fetch.h"
#include "transfer/field_extraction.h"
#include "transfer/kept_edits.h"
#include "transfer/work_files.h"

namespace {

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

}  // namespace

std::optional<PageLines> rebuildPageLines(const PageLines& page, const std::string& fieldId,
                                          const std::vector<std::string>& fieldLines)
{
    const std::string start = fieldStartMarker(fieldId);
    const std::string end = fieldEndMarker(fieldId);

    std::size_t startLine = 0;
    while (startLine < page.size() && !contains(page[startLine].text, start))
        ++startLine;
    std::size_t endLine = startLine + 1;
    while (endLine < page.size() && !contains(page[endLine].text, end))
        ++endLine;
    // Without its end marker the rest of the page would be lost.
    if (endLine >= page.size())
        return std::nullopt;

    const std::string lineEnd = pageLineEnd(page, startLine);
    PageLines rebuilt(page.begin(), page.begin() + static_cast<long>(startLine) + 1);
    for (const std::string& line : fieldLines)
        rebuilt.push_back({line, lineEnd});
    rebuilt.insert(rebuilt.end(), page.begin() + static_cast<long>(endLine), page.end());
    return rebuilt;
}

bool rebuildPage(AppState& st)
{
    const std::optional<PageLines> page = readPageLines(localPageCopy(st));
    if (!page)
        return false;
    const std::optional<PageLines> rebuilt =
        rebuildPageLines(*page, st.fieldId, convertEditedText(st));
    return rebuilt && writePageLines(workFile(st, "wexel.002"), *rebuilt);
}

void installRebuiltPage(AppState& st, PageComparison comparison)
{
    const auto backup = workFile(st, "wexel.bak");
    const auto pageCopy = localPageCopy(st);
    removeFile(backup);
    replaceFile(pageCopy, backup);
    replaceFile(workFile(st, "wexel.002"), pageCopy);
    if (comparison == PageComparison::Changed && !uploadPage(st)) {
        st.uploadFailed = 1;
        keepFailedUpload(st);
    }
}

void reportFieldsPresent(AppState& st)
{
    st.fieldsPresentNew = st.fieldsPresent;
    rewriteFieldsPresent(st);

    std::string text;
    if (st.fieldsPresent.empty()) {
        text = "   (a, b, c, enz. tm. laatste veld.)        ";
    } else if (st.fieldsPresent == "@" && st.getReply == "quit") {
        text = kMessageNoMarkers;
    } else if (st.fieldsPresent == "A") {
        text = "       Aanwezige velden: a                  ";
    } else if (st.fieldsPresent == "B") {
        text = "       Aanwezige velden: a en b             ";
    } else if (st.fieldsPresent > "B") {
        std::string lower = st.fieldsPresent;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        text = "       Aanwezige velden: a tm " + lower + "             ";
    }
    if (!text.empty())
        showMessage(st, text);
}
