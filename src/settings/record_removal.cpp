#include "settings/record_removal.h"

#include <string>

#include "core/line_io.h"
#include "settings/settings_file.h"

RecordLayout readRecordLayout(LineReader& in)
{
    RecordLayout layout;
    layout.hasProfilesHeader = skipLinesThrough(in, kProfilesHeader);
    bool currentFound = false;
    std::string line;
    std::string end;
    while (layout.hasProfilesHeader && !in.atEnd()) {
        in.readLineInto(line, end);
        if (line == "1" && !currentFound) {
            layout.current = layout.records;
            currentFound = true;
        }
        for (int i = 1; i < kRecordLines && !in.atEnd(); ++i)
            in.readLineInto(line, end);
        ++layout.records;
    }
    return layout;
}

std::optional<int> recordAfterRemoval(const RecordLayout& layout)
{
    if (layout.records < 2)
        return std::nullopt;
    return layout.current + 1 < layout.records ? layout.current + 1 : 0;
}

bool copyWithoutCurrentRecord(LineReader& in, LineWriter& out, const RecordLayout& layout)
{
    if (layout.records == 0 || !copyLinesThrough(in, out, kProfilesHeader))
        return false;
    const std::optional<int> next = recordAfterRemoval(layout);
    std::string line;
    std::string end;
    for (int record = 0; !in.atEnd(); ++record) {
        in.readLineInto(line, end);
        const bool removed = record == layout.current;
        if (!removed) {
            // Only a real flag is turned: anything else is no flag line.
            out.writeLine(next == record && line == "0" ? "1" : line);
        }
        for (int i = 1; i < kRecordLines && !in.atEnd(); ++i) {
            in.readLineInto(line, end);
            if (!removed)
                out.writeLine(line);
        }
    }
    return true;
}
