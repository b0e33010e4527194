// The help index that F1 opens: six topics, one highlighted, Up and Down to
// choose, Right or Enter to open.
#pragma once

struct AppState;

// Runs the whole help and ends on the form, drawn again with the current
// profile, with `lineBuffer` empty.
void showHelp(AppState& state);

// Writes rows 3 to 20 of the index in the current colours, from (3, 1); the
// cursor ends on (21, 1).
void drawHelpIndex(AppState& state);
