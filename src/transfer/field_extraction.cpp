#include "transfer/field_extraction.h"

#include <filesystem>

#include "control/app_state.h"
#include "screen/message_area.h"
#include "settings/profile_store.h"
#include "transfer/fetch.h"
#include "transfer/page_lines.h"
#include "transfer/work_files.h"

namespace {

constexpr std::string_view kMarkerOpening = "<!-- 8746575538";
constexpr std::string_view kMarkerNumber = "8746575538";

bool contains(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

std::string leadingBlanks(const std::string& line)
{
    return line.substr(0, line.find_first_not_of(" \t"));
}

// One page line of the field as edit lines: every "<br>" ends an edit line
// and leaves an empty one; the indent of the first "<br>" line is kept apart.
void copyFieldLine(std::string line, std::string& indent, std::vector<std::string>& out)
{
    if (indent.empty() && contains(line, "<br>"))
        indent = leadingBlanks(line);
    for (auto br = line.find("<br>"); br != std::string::npos; br = line.find("<br>")) {
        const std::string before = line.substr(0, br);
        if (!before.empty() && before != indent)
            out.push_back((line.starts_with(indent) ? "" : indent) + before);
        line.erase(0, br + 4);
        if (!line.empty())
            out.emplace_back();
    }
    if (!line.empty() && !line.starts_with(indent))
        out.push_back(indent + line);
    else
        out.push_back(line);
}

}  // namespace

std::string fieldStartMarker(const std::string& fieldId)
{
    return std::string(kMarkerOpening) + fieldId + "1 -->";
}

std::string fieldEndMarker(const std::string& fieldId)
{
    return std::string(kMarkerOpening) + fieldId + "2 -->";
}

bool markerCharacter(const std::string& line, int& code)
{
    if (!contains(line, kMarkerOpening))
        return false;
    const std::size_t after = line.find(kMarkerNumber) + kMarkerNumber.size();
    code = after < line.size() ? static_cast<unsigned char>(line[after]) : -1;
    return true;
}

FieldExtraction extractFieldLines(const std::vector<std::string>& page,
                                  const std::string& fieldId)
{
    FieldExtraction result;
    const std::string start = fieldStartMarker(fieldId);
    const std::string end = fieldEndMarker(fieldId);

    std::size_t next = 0;
    while (next < page.size()) {
        const std::string& line = page[next++];
        int code = 0;
        if (markerCharacter(line, code) && code > static_cast<unsigned char>(result.fieldsPresent[0]))
            result.fieldsPresent = std::string(1, static_cast<char>(code));
        if (!contains(line, start))
            continue;

        result.found = true;
        std::size_t close = next;
        while (close < page.size() && !contains(page[close], end))
            ++close;
        if (close == page.size()) {
            result.unterminated = true;
            break;
        }
        for (; next < close; ++next)
            copyFieldLine(page[next], result.fieldIndent, result.editLines);
        result.editLines.emplace_back();
        next = close + 1;  // the end-marker line is not scanned
    }
    return result;
}

std::uintmax_t extractField(AppState& st)
{
    st.fieldsPresent.assign(1, '@');  // assign: g++ 12 warns wrongly on = "@" here
    st.fieldIndent.clear();

    const std::filesystem::path pageCopy = localPageCopy(st);
    const std::optional<PageLines> page = readPageLines(pageCopy);
    std::error_code error;
    if (!page || std::filesystem::file_size(pageCopy, error) == 0 || error) {
        reportFetchFailure(st);
        return 0;
    }

    const FieldExtraction field = extractFieldLines(lineTexts(*page), st.fieldId);
    st.fieldsPresent = field.fieldsPresent;
    st.fieldIndent = field.fieldIndent;

    const std::filesystem::path editFile = workFile(st, "wexel.001");
    if (field.unterminated) {
        writeTextLines(editFile, {});
        showMessage(st, kMessageFieldUnclosed);
        st.fetchStatus = 2;
        return 0;
    }
    writeTextLines(editFile, field.found ? field.editLines : std::vector<std::string>{});
    const std::uintmax_t length = std::filesystem::file_size(editFile, error);
    return error ? 0 : length;
}

void recordFieldsPresent(AppState& st)
{
    st.fieldsPresentNew = st.fieldsPresent == "@" ? "" : st.fieldsPresent;
    rewriteFieldsPresent(st);
}

void reportMissingField(AppState& st)
{
    if (st.fetchStatus == 0 && st.fieldsPresent == "@") {
        if (st.getReply == "quit") {
            showMessage(st, kMessageNoMarkers);
            st.fetchStatus = 1;
        }
    }
    if (st.fetchStatus == 0 && st.fieldsPresent > "@") {
        if (st.getReply == "quit") {
            showMessage(st, kMessageFieldMissing);
            st.fetchStatus = 2;
        }
    }
}
