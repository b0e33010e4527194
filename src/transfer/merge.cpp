#include "transfer/merge.h"

#include <cctype>

#include "core/app_state.h"
#include "platform/files.h"
#include "core/line_io.h"
#include "core/screen_ops.h"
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

// The rebuild, one page line at a time: `next` gives the page's lines in
// order, `write` takes the lines of the rebuilt page, `writeField` writes the
// field's new lines with the line end it is given. False when the page has no
// start marker of `fieldId` or no end marker after it.
template <typename Next, typename Write, typename WriteField>
bool rebuildLines(const std::string& fieldId, Next&& next, Write&& write, WriteField&& writeField)
{
    const std::string start = fieldStartMarker(fieldId);
    const std::string end = fieldEndMarker(fieldId);
    PageLine line;
    bool startFound = false;
    while (!startFound && next(line)) {
        write(line);
        startFound = contains(line.text, start);
    }
    // A start-marker line without a line end is the last line of the page:
    // no end marker can follow it.
    if (!startFound || line.end.empty())
        return false;
    writeField(line.end);
    bool endFound = false;
    while (!endFound && next(line))
        endFound = contains(line.text, end);
    if (!endFound)
        return false;  // without its end marker the rest of the page would be lost
    write(line);
    while (next(line))
        write(line);
    return true;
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
        [&](const PageLine& line) { rebuilt.push_back(line); },
        [&](const std::string& lineEnd) {
            for (const std::string& line : fieldLines)
                rebuilt.push_back({line, lineEnd});
        });
    if (!done)
        return std::nullopt;
    return rebuilt;
}

bool rebuildPage(AppState& st)
{
    return rebuildPageFrom(st, localPageCopy(st));
}

bool rebuildPageFrom(AppState& st, const std::filesystem::path& source)
{
    // Page in, rebuilt page out, line by line: memory follows the longest
    // line, not the size of the page.
    LineReader page;
    if (page.open(source) != 0)
        return false;
    const auto rebuiltFile = workFile(st, kRebuiltPageName);
    LineWriter rebuilt;
    if (rebuilt.open(rebuiltFile) != 0)
        return false;
    const bool done = rebuildLines(
        st.fieldId,
        [&page](PageLine& line) {
            if (page.atEnd())
                return false;
            page.readLineInto(line.text, line.end);
            return true;
        },
        [&rebuilt](const PageLine& line) {
            rebuilt.write(line.text);
            rebuilt.write(line.end);
        },
        [&](const std::string& lineEnd) {
            forEachConvertedLine(st, [&](const std::string& line) {
                rebuilt.write(line);
                rebuilt.write(lineEnd);
            });
        });
    const bool written = rebuilt.close();
    if (!done) {
        removeFile(rebuiltFile);
        return false;
    }
    return written;
}

void installRebuiltPage(AppState& st, PageComparison comparison)
{
    const auto backup = workFile(st, kFetchedPageName);
    const auto pageCopy = localPageCopy(st);
    removeFile(backup);
    replaceFile(pageCopy, backup);
    replaceFile(workFile(st, kRebuiltPageName), pageCopy);
    if (comparison == PageComparison::Unchanged)
        st.cycleOutcome = CycleOutcome::Unchanged;
    else
        settleUpload(st, uploadPage(st, ChangedPage::PutFieldIntoNewPage));
}

void reportFieldsPresent(AppState& st)
{
    st.fieldsPresentNew = st.fieldsPresent;
    rewriteFieldsPresent(st);

    const std::string text = fieldsPresentText(st);
    if (!text.empty())
        showMessage(st, text);
}
