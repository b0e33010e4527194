// One fetch-edit-upload cycle for the current profile, or for the account
// given in full on the command line.
#pragma once

#include <string>

struct AppState;

// Fetch, cut out the field, edit, put back, upload when changed, report.
// With wholeDocumentMode set, the whole page is edited instead.
void runCycle(AppState& st);

// The account form of the command line: five arguments, the fifth exactly
// one character long.
bool isAccountForm(const AppState& st);

// `text` with its ASCII letters in upper case.
std::string upperCase(std::string text);

// Sets cycleOutcome, when no outcome is set yet, from the replies of the
// fetch's log and fetchStatus: for a cycle that ended before the editor.
void settleEarlyOutcome(AppState& st);
