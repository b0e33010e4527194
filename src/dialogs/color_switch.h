// F2 on the form: the next colour scheme, stored in the settings file and
// shown at once.
#pragma once

struct AppState;

// Switches to the next scheme, stores it, and draws the form again with the
// current profile; the cursor ends on row 3, column 21.
void nextColorScheme(AppState& state);
