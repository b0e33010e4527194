#include "settings/settings_file.h"

#include "core/app_state.h"
#include "platform/files.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace {
constexpr long long kLargestScheme = 999999999;
}

fs::path settingsFile(const AppState& st)
{
    return st.tempFolder / kSettingsFileName;
}

fs::path settingsRewriteFile(const AppState& st)
{
    return st.tempFolder / kSettingsRewriteName;
}

fs::path appDataSettingsFile(const AppState& st)
{
    return st.appDataFolder / kSettingsFileName;
}

bool rewriteSettings(const AppState& st, const SettingsEdit& edit, AppDataCopy copy)
{
    const fs::path working = settingsFile(st);
    const fs::path rewrite = settingsRewriteFile(st);
    LineReader in(working);
    if (!in.isOpen())
        return false;
    LineWriter out(rewrite);
    if (!out.isOpen())
        return false;
    bool ok = edit(in, out);
    in.close();
    ok = out.close() && ok;
    if (!ok || !replaceFile(rewrite, working)) {
        removeFile(rewrite);
        return false;
    }
    if (copy == AppDataCopy::Yes)
        copySettingsToAppData(st);
    return true;
}

bool copySettingsToAppData(const AppState& st)
{
    if (st.appDataFolder.empty())
        return false;
    return copyFile(settingsFile(st), appDataSettingsFile(st));
}

bool copyLinesThrough(LineReader& in, LineWriter& out, std::string_view header)
{
    std::string line;
    std::string end;
    while (!in.atEnd()) {
        in.readLineInto(line, end);
        out.writeLine(line);
        if (line == header)
            return true;
    }
    return false;
}

int copyLines(LineReader& in, LineWriter& out, int count)
{
    std::string line;
    std::string end;
    int copied = 0;
    while (copied < count && !in.atEnd()) {
        in.readLineInto(line, end);
        out.writeLine(line);
        ++copied;
    }
    return copied;
}

void copyRemainingLines(LineReader& in, LineWriter& out)
{
    std::string line;
    std::string end;
    while (!in.atEnd()) {
        in.readLineInto(line, end);
        out.writeLine(line);
    }
}

bool skipLinesThrough(LineReader& in, std::string_view header)
{
    std::string line;
    std::string end;
    while (!in.atEnd()) {
        in.readLineInto(line, end);
        if (line == header)
            return true;
    }
    return false;
}

int schemeNumberFromLine(std::string_view line)
{
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == '+' || line[i] == '-')) {
        negative = line[i] == '-';
        ++i;
    }
    long long whole = 0;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
        whole = std::min(kLargestScheme + 1, whole * 10 + (line[i] - '0'));
        ++i;
    }
    // Rounding on the decimal digits themselves, so 2.5 is exactly a half.
    if (i < line.size() && line[i] == '.') {
        ++i;
        std::size_t first = i;
        while (i < line.size() && line[i] >= '0' && line[i] <= '9')
            ++i;
        std::string_view fraction = line.substr(first, i - first);
        if (!fraction.empty()) {
            bool restIsZero = fraction.find_first_not_of('0', 1) == std::string_view::npos;
            if (fraction[0] > '5' || (fraction[0] == '5' && !restIsZero) ||
                (fraction[0] == '5' && restIsZero && whole % 2 == 1))
                ++whole;
        }
    }
    whole = std::min(whole, kLargestScheme);
    return static_cast<int>(negative ? -whole : whole);
}

void readEditorAndScheme(AppState& st)
{
    std::string editor;
    bool editorFound = false;
    int scheme = 0;
    LineReader in(settingsFile(st));
    std::string line;
    std::string end;
    while (!in.atEnd()) {
        in.readLineInto(line, end);
        if (line == kColorsHeader) {
            if (!in.atEnd()) {
                in.readLineInto(line, end);
                scheme = schemeNumberFromLine(line);
            }
            break;
        }
        // Without "[colors]" no line of the profiles may become the editor.
        if (line == kProfilesHeader)
            break;
        if (!editorFound && !line.empty() && line[0] == '-') {
            editor = line.substr(1);
            editorFound = true;
        }
    }
    st.editorCommand = editor.empty() ? std::string(kDefaultEditor) : editor;
    st.colorScheme = scheme < 1 ? 1 : scheme;
}
