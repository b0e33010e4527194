// Removing the current record from the profiles of the settings file.
#pragma once

#include <optional>

class LineReader;
class LineWriter;

// The records after "[profiles]", 7 lines each (a last, shorter one counts
// as a record too), and which of them is current: the first flagged "1", or
// the first record when none is, as the profile load shows it.
struct RecordLayout {
    bool hasProfilesHeader = false;
    int records = 0;
    int current = 0;  // from 0
};
RecordLayout readRecordLayout(LineReader& in);

// Copies the settings without record `layout.current`; the record after it,
// or the first when it was the last, becomes current: its flag "0" turns
// into "1". Every other line is copied as it was. False when there is no
// record to remove.
bool copyWithoutCurrentRecord(LineReader& in, LineWriter& out, const RecordLayout& layout);

// The record that becomes current after the removal; nothing when none is
// left.
std::optional<int> recordAfterRemoval(const RecordLayout& layout);
