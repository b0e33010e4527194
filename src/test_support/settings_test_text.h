// For unit tests: settings files written as text, and an edit run over one
// through the settings rewrite.
#pragma once

#include <string>
#include <vector>

#include "core/app_state.h"
#include "test_support/test_folder.h"
#include "settings/settings_file.h"

// Lines joined with CR LF after each.
inline std::string crlfLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// A profile record with the given flag; `name` tells the records apart.
inline std::vector<std::string> profileRecord(const std::string& flag, const std::string& name)
{
    return {flag, "ftp." + name + ".nl/site", "user-" + name, "000908", name + ".html", "a", ""};
}

// "-Notepad.exe", "[colors]", " 1", "[profiles]" and the records.
inline std::string settingsWithRecords(const std::vector<std::vector<std::string>>& records)
{
    std::vector<std::string> lines = {"-Notepad.exe", "[colors]", " 1", "[profiles]"};
    for (const std::vector<std::string>& record : records)
        lines.insert(lines.end(), record.begin(), record.end());
    return crlfLines(lines);
}

// Runs `edit` over `before` as the working copy; the file afterwards.
inline std::string afterRewrite(const std::string& before, const SettingsEdit& edit)
{
    TestFolder folder;
    AppState state;
    state.tempFolder = folder.path();
    writeWholeFile(settingsFile(state), before);
    rewriteSettings(state, edit, AppDataCopy::No);
    return readWholeFile(settingsFile(state));
}
