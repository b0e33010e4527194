// The question box over the form (rows 8 to 12, columns 20 to 53, with a
// shadow) that asks a j/n question, and putting back what it covered.
#pragma once

#include <string_view>

struct AppState;

// The whole question: shows the box with `question` (34 characters) on its
// middle row, waits for a key and puts the form back (row 11 as it was, the
// page-file box with the current profile's page file). True for "j" or "J".
bool askYesNo(AppState& state, std::string_view question);

// Draws the frames of the boxes the question box covered.
void redrawCoveredFrames(AppState& state);
