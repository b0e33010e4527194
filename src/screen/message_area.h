// The message area: row 11, columns 25 to 68 of the form, where every
// status message (44 characters) is written.
#pragma once

#include <string_view>

struct AppState;

constexpr int kMessageRow = 11;
constexpr int kMessageColumn = 25;
constexpr int kMessageWidth = 44;

// Writes `text` at the message area in the form's colours, without a line
// end, then sets the colours back to those of the input boxes.
void showMessage(AppState& st, std::string_view text);

// Clears the message area (44 blanks).
void blankMessageArea(AppState& st);
