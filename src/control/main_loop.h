// Window mode: the form and the cycles it starts, until the user leaves.
// Runs on the program thread once the window is open; the start-up runs the
// shutdown afterwards.
#pragma once

struct AppState;

void runWindowMode(AppState& st);
