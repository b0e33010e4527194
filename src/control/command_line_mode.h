// Command-line mode: one fetch-edit-upload cycle for the field or account
// on the command line. The start-up runs the shutdown afterwards.
#pragma once

#include <string>

#include "core/app_state.h"
#include "core/exit_codes.h"
#include "cycle/outcome.h"

void runCommandLineMode(AppState& st);

// The last message the cycle showed, without its padding, in UTF-8; empty
// when it left the message area blank.
std::string lastMessage(const AppState& st);
