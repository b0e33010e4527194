// Command-line mode: one fetch-edit-upload cycle for the field or account
// on the command line. The start-up runs the shutdown afterwards.
#pragma once

struct AppState;

void runCommandLineMode(AppState& st);
