#include "control/main_loop.h"

// Placeholder until the form's loop exists.
void runWindowMode(AppState&) {}
