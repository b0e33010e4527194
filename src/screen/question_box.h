// The question box over the form (rows 8 to 12, columns 20 to 53, with a
// shadow) that asks a j/n question, and putting back what it covered.
#pragma once

#include <string>
#include <string_view>

struct AppState;

// Draws the box with `question` (34 characters) on its middle row.
void drawQuestionBox(AppState& state, std::string_view question);

// Waits for the next key and gives it.
std::string waitForAnswer(AppState& state);

// Takes the box and its shadow away and writes back the page-file box and
// row 11 as lineBuffer2 held it (columns 22 to 70).
void removeQuestionBox(AppState& state);

// Draws the frames of the boxes the question box covered.
void redrawCoveredFrames(AppState& state);

// The whole question: keeps row 11 in lineBuffer2, shows the box, waits
// for a key, puts the form back. True for "j" or "J".
bool askYesNo(AppState& state, std::string_view question);
