#include "settings/profile_store.h"

#include "control/app_state.h"
#include "screen/text_screen.h"
#include "settings/password_codec.h"
#include "settings/settings_file.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kRecordLines = 7;
constexpr int kValueColumn = 21;
constexpr int kValueWidth = 48;
constexpr int kNumberRow = 3;
constexpr int kNumberColumn = 5;
constexpr int kStatusRow = 11;
constexpr int kStatusColumn = 25;
constexpr std::size_t kStatusWidth = 44;

struct RecordPosition {
    int flagLine = 0;  // 0: the store holds no record
    int number = 0;
};

void skipLines(LineReader& in, int count)
{
    for (int i = 0; i < count && !in.atEnd(); ++i)
        in.readLine();
}

bool isFlag(const std::string& line) { return line == "0" || line == "1"; }

// A value as it goes into the file: a line break in it would shift every
// record after it.
std::string recordValue(std::string value)
{
    value.erase(std::remove_if(value.begin(), value.end(),
                               [](char c) { return c == '\r' || c == '\n'; }),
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

std::string numberText(int number)
{
    std::string text = std::to_string(number) + "   ";
    return text.substr(0, 4);
}

std::string statusText(const AppState& st)
{
    if (st.fetchStatus == kFetchStatusKeepMessage)
        return {};
    const std::string& present = st.fieldsPresent;
    const bool notMissing = st.fetchStatus != 2;
    if (present.empty() && st.fetchStatus == 0)
        return "   (a, b, c, enz. tm. laatste veld.)        ";
    if (present == "@" && st.getReply == "quit")
        return "          Geen ID gevonden                  ";
    if (present == "A" && notMissing)
        return "       Aanwezige velden: a                  ";
    if (present == "B" && notMissing)
        return "       Aanwezige velden: a en b             ";
    if (present > "B" && notMissing) {
        std::string lower = present;
        for (char& c : lower) {
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
        return "       Aanwezige velden: a tm " + lower + "             ";
    }
    if (present > "@" && st.fetchStatus == 2 && st.getReply == "quit")
        return "          ID niet gevonden                  ";
    return {};
}

void drawValues(AppState& st)
{
    TextScreen& screen = *st.screen;
    const std::string blanks(kValueWidth, ' ');
    for (int i : {1, 2, 4}) {
        const int row = 2 * i + 1;
        screen.moveCursor(row, kValueColumn);
        screen.write(blanks);
        screen.moveCursor(row, kValueColumn);
        screen.write(std::string_view(st.profileEntry(i)).substr(0, kValueWidth));
    }
    screen.moveCursor(7, kValueColumn);
    screen.write("********");
    screen.writeLine(std::string(40, ' '));
    st.passwordClear = st.password;
    screen.moveCursor(11, kValueColumn);
    screen.write(" ");
    screen.moveCursor(11, kValueColumn);
    screen.write(st.fieldId);
}

void drawProfileNumber(AppState& st)
{
    TextScreen& screen = *st.screen;
    screen.setColors(st.colorFormText, st.colorFormBack);
    screen.moveCursor(kNumberRow, kNumberColumn);
    screen.write(numberText(st.profileNumber));
}

}  // namespace

void loadCurrentProfile(AppState& st)
{
    const RecordPosition current = findCurrentRecord(st);
    if (current.flagLine != 0) {
        LineReader in(settingsFile(st));
        skipLinesThrough(in, kProfilesHeader);
        skipLines(in, current.flagLine);  // the records before it and its flag line
        st.profileLine = current.flagLine;
        st.profileNumber = current.number;
        for (int i = 1; i <= 5; ++i)
            st.profileEntry(i) = in.readLine();
        decodePassword(st);
        if (st.formShown == 1 && st.screen)
            drawValues(st);
        st.fieldsPresent = in.readLine();
        if (st.screen) {
            drawProfileNumber(st);
            st.screen->moveCursor(kStatusRow, kStatusColumn);
            std::string status = statusText(st);
            st.screen->write(std::string_view(status).substr(0, kStatusWidth));
            st.screen->setColors(st.colorFieldText, st.colorFieldBack);
        }
        st.fetchStatus = 0;
    }
    if (st.formShown == 1 && st.screen)
        st.screen->moveCursor(3, kValueColumn);
}

void saveProfileAsNew(AppState& st)
{
    st.profileEdited = 0;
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
        return;
    }
    st.profileLine = line;
    st.profileNumber = number;
    st.password = st.passwordClear;
    if (st.screen) {
        drawProfileNumber(st);
        st.screen->setColors(st.colorFieldText, st.colorFieldBack);
    }
    countProfileLines(st);
}

void selectProfile(AppState& st)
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
    loadCurrentProfile(st);
}

void selectNextProfile(AppState& st)
{
    st.profileLine += kRecordLines;
    if (st.profileLine >= st.profileLineCount)
        st.profileLine = 1;
    selectProfile(st);
}

void selectPreviousProfile(AppState& st)
{
    st.profileLine -= kRecordLines;
    if (st.profileLine < 1)
        st.profileLine = lastRecordLine(st.profileLineCount);
    selectProfile(st);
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

void rewriteFieldsPresent(AppState& st)
{
    const RecordPosition current = findCurrentRecord(st);
    if (current.flagLine == 0)
        return;
    rewriteSettings(
        st,
        [&](LineReader& in, LineWriter& out) {
            copyLinesThrough(in, out, kProfilesHeader);
            copyLines(in, out, current.flagLine - 1);
            // The flag line and the five values stay; line 7 is replaced.
            if (copyLines(in, out, kRecordLines - 1) == kRecordLines - 1 && !in.atEnd()) {
                in.readLine();
                out.writeLine(recordValue(st.fieldsPresentNew));
            }
            copyRemainingLines(in, out);
            return true;
        },
        AppDataCopy::No);
}
