// A cycle run for the program: the request from the current profile (or
// the account on the command line), the environment from AppState, and
// what the report says kept in AppState and the settings.
#pragma once

#include <filesystem>
#include <string>

#include "cycle/cycle.h"

struct AppState;

// The account form of the command line: five arguments, the fifth exactly
// one character long.
bool isAccountForm(const AppState& st);

// The profile a cycle works on: the account given in full on the command
// line, else the current profile (loaded again) with the field letter of
// the command line or the form, in upper case. It becomes st.profile.
Profile profileForCycle(AppState& st);

// The web address the preview of `profile`'s page uses as its base: the
// one the person gave, else the guess from the profile.
std::string previewAddressFor(const std::filesystem::path& appDataFolder, const Profile& profile);

// Runs a cycle of `mode` on profileForCycle with the person's editor and
// the FTP client, and keeps its report: st.lastCycle, the fields present
// in the settings, the version put back.
CycleReport runCycleFor(AppState& st, CycleMode mode, Progress& progress,
                        const CycleQuestions& questions);

// What the program remembers of a cycle's report.
void keepReport(AppState& st, CycleMode mode, const CycleReport& report);
