// The colour scheme's number under "[colors]" in the settings file.
#pragma once

class LineReader;
class LineWriter;

// Schemes run 1, 2, ..., 6, 7 (high contrast) and back to 1; a number above
// 7 goes to 1.
int followingColorScheme(int scheme);

// Copies the settings with `scheme` as the number under "[colors]", written
// as plain digits. A file without "[colors]" gets the header and the number
// just before "[profiles]" (or at its end), so no profile line is touched.
bool replaceSchemeNumber(LineReader& in, LineWriter& out, int scheme);
