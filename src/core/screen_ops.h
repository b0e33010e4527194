// The few screen operations the transfer needs to say what is happening.
// Declared here so that transfer/ never includes screen/; screen/ implements
// them. Every one draws on st.screen, which the caller has checked is there.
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
