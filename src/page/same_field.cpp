#include "page/same_field.h"

#include "core/line_io.h"
#include "page/markers.h"

namespace {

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

bool sameFieldText(const std::filesystem::path& fetched, const std::filesystem::path& current,
                   const std::string& fieldId)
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
