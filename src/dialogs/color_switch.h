// F2 on the form: the next colour scheme, stored in the settings file and
// shown at once.
#pragma once

struct AppState;

// Switches to the scheme after the one in view, stores it, and draws the form
// again with the current profile; the cursor ends on row 3, column 21. While
// the desktop asks for high contrast the choice is remembered, so the next
// start keeps it.
void nextColorScheme(AppState& state);
