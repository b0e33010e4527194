// The help index that F1 opens: seven topics, one highlighted, Up and Down to
// choose, Right or Enter to open.
#pragma once

class TextScreen;
struct AppState;
struct HelpScreen;

// Runs the whole help and ends on the form, drawn again without values and
// with the message area blank: the caller shows the profile.
void showHelp(AppState& state);

// The help's own screen: draws the index, runs it and the pages it opens
// until the help ends, and gives the row of the entry last highlighted.
int runHelpIndex(HelpScreen& help);

// Writes rows 3 to 20 of the index in the current colours, from (3, 1); the
// cursor ends on (21, 1).
void drawHelpIndex(TextScreen& screen);
