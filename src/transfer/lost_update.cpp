#include "transfer/lost_update.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/app_state.h"
#include "platform/files.h"
#include "core/line_io.h"
#include "transfer/field_extraction.h"
#include "transfer/merge.h"
#include "transfer/page_versions.h"
#include "transfer/work_files.h"

namespace fs = std::filesystem;

namespace {

// Reads until `count` bytes are in `buffer` or the file ends.
std::size_t readFull(InputFile& in, char* buffer, std::size_t count)
{
    std::size_t got = 0;
    while (got < count) {
        const std::size_t more = in.read(buffer + got, count - got);
        if (more == 0)
            break;
        got += more;
    }
    return got;
}

// Reads up to and including the first line that holds `marker`; false when
// there is none or it is the last line without a line end.
bool skipThroughStartMarker(LineReader& page, const std::string& marker)
{
    std::string text, end;
    while (!page.atEnd()) {
        page.readLineInto(text, end);
        if (text.find(marker) != std::string::npos)
            return !end.empty();
    }
    return false;
}

}  // namespace

bool sameFileBytes(const fs::path& a, const fs::path& b)
{
    std::error_code error;
    const auto sizeA = fs::file_size(a, error);
    if (error)
        return false;
    const auto sizeB = fs::file_size(b, error);
    if (error || sizeA != sizeB)
        return false;
    InputFile inA, inB;
    if (inA.open(a) != 0 || inB.open(b) != 0)
        return false;
    std::vector<char> blockA(1 << 16), blockB(1 << 16);
    for (;;) {
        const std::size_t gotA = readFull(inA, blockA.data(), blockA.size());
        const std::size_t gotB = readFull(inB, blockB.data(), blockB.size());
        if (gotA != gotB || std::memcmp(blockA.data(), blockB.data(), gotA) != 0)
            return false;
        if (gotA == 0)
            return true;
    }
}

bool sameFieldText(const fs::path& fetched, const fs::path& current, const std::string& fieldId)
{
    LineReader before, now;
    if (before.open(fetched) != 0 || now.open(current) != 0)
        return false;
    const std::string start = fieldStartMarker(fieldId);
    const std::string end = fieldEndMarker(fieldId);
    if (!skipThroughStartMarker(before, start) || !skipThroughStartMarker(now, start))
        return false;
    std::string textBefore, endBefore, textNow, endNow;
    while (!before.atEnd() && !now.atEnd()) {
        before.readLineInto(textBefore, endBefore);
        now.readLineInto(textNow, endNow);
        const bool closesBefore = textBefore.find(end) != std::string::npos;
        const bool closesNow = textNow.find(end) != std::string::npos;
        if (closesBefore || closesNow)
            return closesBefore && closesNow;
        if (textBefore != textNow || endBefore != endNow)
            return false;
    }
    return false;  // a field without its end marker
}

UploadDecision decideBeforeUpload(AppState& st, ChangedPage policy, bool refetched)
{
    const fs::path fetched = workFile(st, kFetchedPageName);
    const fs::path current = refetched ? workFile(st, kUneditedFileName) : fetched;
    if (refetched && !sameFileBytes(fetched, current)) {
        if (policy == ChangedPage::Refuse || !sameFieldText(fetched, current, st.fieldId))
            return UploadDecision::Refuse;
        // Everything outside the field as it now is on the server.
        if (!rebuildPageFrom(st, current) ||
            !replaceFile(workFile(st, kRebuiltPageName), localPageCopy(st), Durability::WorkFile))
            return UploadDecision::Refuse;
    }
    // The safety net; the edit still goes up when it cannot be kept.
    keepPageVersion(st, current);
    return UploadDecision::Upload;
}
