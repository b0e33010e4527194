#include "settings/profile_store.h"

#include "core/app_state.h"
#include "core/form_layout.h"
#include "core/messages.h"
#include "settings/password_codec.h"
#include "settings/settings_file.h"

#include <algorithm>
#include <string>

namespace {

struct RecordPosition {
    int flagLine = 0;  // 0: the store holds no record
    int number = 0;
};

void skipLines(LineReader& in, int count)
{
    for (int i = 0; i < count && !in.atEnd(); ++i)
        in.readLine();
}

bool isFlag(const std::string& line)
{
    return line == "0" || line == "1";
}

// A value as it goes into the file: a line break in it would shift every
// record after it.
std::string recordValue(std::string value)
{
    value.erase(
        std::remove_if(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n'; }),
        value.end());
    return value;
}

// The record flagged "1", or the first record when none is.
RecordPosition findCurrentRecord(const AppState& st)
{
    LineReader in(settingsFile(st));
    if (!skipLinesThrough(in, kProfilesHeader) || in.atEnd())
        return {};
    int line = 1;
    int number = 1;
    while (!in.atEnd()) {
        if (in.readLine() == "1")
            return {line, number};
        skipLines(in, kRecordLines - 1);
        line += kRecordLines;
        ++number;
    }
    return {1, 1};
}

// Flag line of the last record for a given profileLineCount.
int lastRecordLine(int lineCount)
{
    int records = (lineCount - 1 + kRecordLines - 1) / kRecordLines;
    return std::max(1, kRecordLines * (records - 1) + 1);
}

// What a profile's status line says at its load: the fields present, unless
// the last fetch found the field missing (then that) or the cycle's own
// message must stay in view.
std::string statusText(const AppState& st)
{
    const FetchStatus status = st.lastCycle.fetchStatus;
    if (status == FetchStatus::KeepMessage)
        return {};
    const std::string& present = st.fieldsPresent;
    if (present.empty() && status != FetchStatus::None)
        return {};
    if (status == FetchStatus::FieldMissing && present > "@")
        return st.lastCycle.pageFetched ? kMessageFieldMissing : "";
    return fieldsPresentText(st);
}

}  // namespace

std::string fieldsPresentText(const AppState& st)
{
    const std::string& present = st.fieldsPresent;
    if (present.empty())
        return kMessageFieldsUnknown;
    if (present == "@")
        return st.lastCycle.pageFetched ? kMessageNoMarkers : "";
    if (present == "A")
        return kMessageFieldsA;
    if (present == "B")
        return kMessageFieldsAToB;
    if (present > "B") {
        std::string lower = present;
        for (char& c : lower) {
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
        return kMessageFieldsRangeStart + lower + kMessageFieldsRangeEnd;
    }
    return {};
}

std::optional<LoadedProfile> loadCurrentProfile(AppState& st)
{
    const RecordPosition current = findCurrentRecord(st);
    if (current.flagLine == 0)
        return std::nullopt;
    LineReader in(settingsFile(st));
    skipLinesThrough(in, kProfilesHeader);
    skipLines(in, current.flagLine);  // the records before it and its flag line
    st.profileLine = current.flagLine;
    st.profileNumber = current.number;
    for (int i = 1; i <= 5; ++i)
        st.profileEntry(i) = in.readLine();
    decodePassword(st);
    st.fieldsPresent = in.readLine();
    // A long range of field letters would run past the message area.
    LoadedProfile loaded{current.number, statusText(st).substr(0, kMessageWidth)};
    st.lastCycle.fetchStatus = FetchStatus::None;
    return loaded;
}

bool isStorableProfile(const AppState& st)
{
    const auto blank = [](const std::string& value) {
        return value.find_first_not_of(' ') == std::string::npos;
    };
    return !blank(st.server) && !blank(st.pageFile);
}

bool saveProfileAsNew(AppState& st)
{
    st.profileEdited = 0;
    if (!isStorableProfile(st))
        return false;
    int line = 1;
    int number = 1;
    const std::string storedPassword = encodedPassword(st.passwordClear);
    const bool saved = rewriteSettings(st, [&](LineReader& in, LineWriter& out) {
        line = 1;
        number = 1;
        // Without the header the new record could never be found again.
        if (!copyLinesThrough(in, out, kProfilesHeader))
            out.writeLine(kProfilesHeader);
        while (!in.atEnd()) {
            ++number;
            const std::string flag = in.readLine();
            out.writeLine(flag == "1" ? "0" : flag);
            // A short last record is filled up so the new one starts where
            // every reader expects a record.
            for (int copied = copyLines(in, out, kRecordLines - 1); copied < kRecordLines - 1;
                 ++copied)
                out.writeLine("");
            line += kRecordLines;
        }
        out.writeLine("1");
        out.writeLine(recordValue(st.server));
        out.writeLine(recordValue(st.userName));
        out.writeLine(recordValue(storedPassword));
        out.writeLine(recordValue(st.pageFile));
        out.writeLine(recordValue(st.fieldId));
        out.writeLine("");
        return true;
    });
    if (!saved) {
        // The values exist only in memory: keep them marked as unsaved.
        st.profileEdited = 1;
        return false;
    }
    st.profileLine = line;
    st.profileNumber = number;
    st.password = st.passwordClear;
    countProfileLines(st);
    return true;
}

std::optional<LoadedProfile> selectProfile(AppState& st)
{
    if (st.profileEdited == 1)
        saveProfileAsNew(st);
    const int target = st.profileLine;
    rewriteSettings(st, [&](LineReader& in, LineWriter& out) {
        if (copyLinesThrough(in, out, kProfilesHeader)) {
            int line = 1;
            while (!in.atEnd()) {
                const std::string flag = in.readLine();
                if (isFlag(flag))
                    out.writeLine(line == target ? "1" : "0");
                else
                    out.writeLine(flag);
                copyLines(in, out, kRecordLines - 1);
                line += kRecordLines;
            }
        }
        return true;
    });
    return loadCurrentProfile(st);
}

std::optional<LoadedProfile> selectNextProfile(AppState& st)
{
    st.profileLine += kRecordLines;
    if (st.profileLine >= st.profileLineCount)
        st.profileLine = 1;
    return selectProfile(st);
}

std::optional<LoadedProfile> selectPreviousProfile(AppState& st)
{
    st.profileLine -= kRecordLines;
    if (st.profileLine < 1)
        st.profileLine = lastRecordLine(st.profileLineCount);
    return selectProfile(st);
}

void countProfileLines(AppState& st)
{
    st.profileLineCount = 1;
    LineReader in(settingsFile(st));
    skipLinesThrough(in, kProfilesHeader);
    std::string line;
    std::string end;
    while (!in.atEnd()) {
        in.readLineInto(line, end);
        ++st.profileLineCount;
    }
}

void rewriteFieldsPresent(AppState& st, const std::string& fieldsPresent)
{
    const RecordPosition current = findCurrentRecord(st);
    if (current.flagLine == 0)
        return;
    const std::string stored = recordValue(fieldsPresent);
    {
        // Usually the value is the one stored already: the file is then
        // not rewritten (a rewrite is flushed to the disk).
        LineReader in(settingsFile(st));
        skipLinesThrough(in, kProfilesHeader);
        skipLines(in, current.flagLine - 1 + kRecordLines - 1);
        if (!in.atEnd() && in.readLine() == stored)
            return;
    }
    rewriteSettings(
        st,
        [&](LineReader& in, LineWriter& out) {
            copyLinesThrough(in, out, kProfilesHeader);
            copyLines(in, out, current.flagLine - 1);
            // The flag line and the five values stay; line 7 is replaced.
            if (copyLines(in, out, kRecordLines - 1) == kRecordLines - 1 && !in.atEnd()) {
                in.readLine();
                out.writeLine(stored);
            }
            copyRemainingLines(in, out);
            return true;
        },
        AppDataCopy::No);
}
