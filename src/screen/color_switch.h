// F2 on the form: the next colour scheme, stored in the settings file and
// shown at once.
#pragma once

#include <string>
#include <vector>

struct AppState;
class LineReader;
class LineWriter;

// Schemes run 1, 2, ..., 6 and back to 1; a number above 6 goes to 1.
int followingColorScheme(int scheme);

// Copies the settings with `scheme` as the number under "[colors]", written
// as plain digits. A file without "[colors]" gets the header and the number
// just before "[profiles]" (or at its end), so no profile line is touched.
bool replaceSchemeNumber(LineReader& in, LineWriter& out, int scheme);

// Switches to the next scheme, stores it, and draws the form again with the
// current profile; the cursor ends on row 3, column 21.
void nextColorScheme(AppState& state);
