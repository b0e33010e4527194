// Command-line mode: one fetch-edit-upload cycle for the field or account
// on the command line. The start-up runs the shutdown afterwards.
#pragma once

#include <string>

#include "core/app_state.h"

void runCommandLineMode(AppState& st);

// The exit code of a command-line run for how its cycle ended: 0 when the
// page went up or nothing had to go up, else one code per kind of failure.
// The README and the man page list the same table.
int exitCodeFor(CycleOutcome outcome);

// A command-line run that did nothing because another copy runs.
inline constexpr int kExitAnotherCopyRuns = 10;

// What the message area shows, without its padding, in UTF-8; empty when
// it is blank. Read before the shutdown clears the console.
std::string lastMessage(const AppState& st);
