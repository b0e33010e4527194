// End on the form: the editor line on row 20, where the text editor for the
// fetched fields is typed or picked from the earlier ones with Up and Down.
#pragma once

struct AppState;

// Runs until Enter or Escape. Enter stores the choice in the settings file;
// Escape (the close button, Alt+F4) keeps the editor last shown for this run
// only. Ends with the footer back on row 20 and the cursor on row 3, column 21.
void chooseEditor(AppState& state);
