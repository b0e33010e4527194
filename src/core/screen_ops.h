// The few screen operations the lower layers need: a transfer says what is
// happening, loading a profile shows it. Declared here so that settings/ and
// transfer/ never include screen/; screen/ implements them. Every one draws
// on st.screen, which the caller has checked is there.
#pragma once

#include <string_view>

struct AppState;

// Writes `text` at the message area in the form's colours, without a line
// end, then sets the colours back to those of the input boxes.
void showMessage(AppState& st, std::string_view text);

// Clears the message area (44 blanks).
void blankMessageArea(AppState& st);

// Lets the window breathe for `milliseconds` (events are handled meanwhile).
void pauseScreen(AppState& st, int milliseconds);

// The current profile's values in the form's boxes (the password as stars).
void showProfileValues(AppState& st);

// The profile number left of the server box, in the form's colours.
void showProfileNumber(AppState& st);

// The fields-present text in the message area, cut to its width; afterwards
// the colours are those of the input boxes.
void showProfileStatus(AppState& st, std::string_view status);

// The colours of the input boxes.
void useFieldColors(AppState& st);

// The cursor to `row`, `column`.
void moveCursorTo(AppState& st, int row, int column);
