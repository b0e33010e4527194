// The profile form: labels, footer help, the five empty input boxes and
// their sunken frames, in the active colours.
#pragma once

struct AppState;

// Paints the whole form. Row 11, columns 25 to 68 (the message area) are
// left as they are, so a status message survives a redraw. Afterwards the
// colours are those of the input boxes and the cursor stands at (12, 1).
void drawForm(AppState& st);

// The input boxes in the order of the form's rows.
constexpr int kServerBox = 0;
constexpr int kPasswordBox = 2;
constexpr int kFieldLetterBox = 4;

// Draws the sunken frames of the input boxes `first` to `last`: the form
// draws them all, the question box those it covered.
void drawBoxFrames(AppState& st, int first, int last);
