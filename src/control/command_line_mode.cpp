#include "control/command_line_mode.h"

// Placeholder until the cycle exists.
void runCommandLineMode(AppState&) {}
