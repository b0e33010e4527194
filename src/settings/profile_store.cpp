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

// What the status line says after a cycle, until the next profile load.
enum class StatusAfterCycle {
    FieldsPresent,  // the fields present, as after any load
    NoPage,         // the fetch brought no page (or one without markers)
    FieldMissing,   // the field is not on the page
    CycleMessage,   // nothing: the cycle's own message stays in view
};

StatusAfterCycle statusAfter(const std::optional<CycleOutcome>& outcome)
{
    if (!outcome)
        return StatusAfterCycle::FieldsPresent;
    switch (*outcome) {
    case CycleOutcome::FetchFailed:
    case CycleOutcome::LoginFailed:
    case CycleOutcome::FileMissing:
    case CycleOutcome::PageEmpty:
    case CycleOutcome::NoMarkers:
    case CycleOutcome::CertificateNotTrusted:
    case CycleOutcome::CertificateRefused:
    case CycleOutcome::TlsNotOffered:
    case CycleOutcome::HostKeyNotTrusted:
    case CycleOutcome::HostKeyChanged:
    case CycleOutcome::HostKeyRefused:
    case CycleOutcome::SftpOnly: return StatusAfterCycle::NoPage;
    case CycleOutcome::FieldMissing: return StatusAfterCycle::FieldMissing;
    case CycleOutcome::FieldUnclosed:
    case CycleOutcome::EditorFailed: return StatusAfterCycle::CycleMessage;
    default: return StatusAfterCycle::FieldsPresent;
    }
}

// What a profile's status line says at its load: the fields present, unless
// the last cycle found the field missing (then that) or its own message
// must stay in view.
std::string statusText(const AppState& st, const std::string& present)
{
    const StatusAfterCycle status = statusAfter(st.lastCycle.outcomeForStatusLine);
    const bool pageFetched = st.lastCycle.pageFetched;
    if (status == StatusAfterCycle::CycleMessage)
        return {};
    if (present.empty() && status != StatusAfterCycle::FieldsPresent)
        return {};
    if (status == StatusAfterCycle::FieldMissing && present > "@")
        return pageFetched ? kMessageFieldMissing : "";
    return fieldsPresentText(present, pageFetched);
}

}  // namespace

std::optional<StoredProfile> readCurrentProfile(const AppState& st)
{
    const RecordPosition current = findCurrentRecord(st);
    if (current.flagLine == 0)
        return std::nullopt;
    LineReader in(settingsFile(st));
    skipLinesThrough(in, kProfilesHeader);
    skipLines(in, current.flagLine);  // the records before it and its flag line
    StoredProfile stored{.profile = {}, .line = current.flagLine, .number = current.number};
    Profile& profile = stored.profile;
    profile.server = in.readLine();
    profile.userName = in.readLine();
    profile.password = decodedPassword(in.readLine());
    profile.pageFile = in.readLine();
    profile.fieldId = in.readLine();
    profile.fieldsPresent = in.readLine();
    return stored;
}

std::optional<LoadedProfile> loadCurrentProfile(AppState& st)
{
    std::optional<StoredProfile> stored = readCurrentProfile(st);
    if (!stored)
        return std::nullopt;
    st.profileLine = stored->line;
    st.profileNumber = stored->number;
    st.profile = std::move(stored->profile);
    // A long range of field letters would run past the message area.
    LoadedProfile loaded{st.profileNumber,
                         statusText(st, st.profile.fieldsPresent).substr(0, kMessageWidth)};
    st.lastCycle.outcomeForStatusLine.reset();
    return loaded;
}

bool isStorableProfile(const Profile& profile)
{
    const auto blank = [](const std::string& value) {
        return value.find_first_not_of(' ') == std::string::npos;
    };
    return !blank(profile.server) && !blank(profile.pageFile);
}

Profile profileOnForm(const AppState& st)
{
    Profile profile = st.profile;
    profile.password = st.passwordClear;
    return profile;
}

bool saveProfileAsNew(AppState& st, const Profile& profile)
{
    st.profileEdited = 0;
    if (!isStorableProfile(profile))
        return false;
    int line = 1;
    int number = 1;
    const std::string storedPassword = encodedPassword(profile.password);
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
        out.writeLine(recordValue(profile.server));
        out.writeLine(recordValue(profile.userName));
        out.writeLine(recordValue(storedPassword));
        out.writeLine(recordValue(profile.pageFile));
        out.writeLine(recordValue(profile.fieldId));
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
    const std::string fieldsPresent = st.profile.fieldsPresent;
    st.profile = profile;
    st.profile.fieldsPresent = fieldsPresent;
    countProfileLines(st);
    return true;
}

std::optional<LoadedProfile> selectProfile(AppState& st)
{
    if (st.profileEdited == 1)
        saveProfileAsNew(st, profileOnForm(st));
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
