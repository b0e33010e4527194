// The one-line text editor behind every input box: overtype, a sideways
// scrolling text, Backspace, Shift+Backspace, paste, the masked password box,
// the one-letter field box and the Insert prefix.
#pragma once

#include <string>

struct AppState;

// Edits `text` in the box of `row` from `firstColumn` to `lastColumn` until a
// key comes that the caller handles; that key is left in `lineBuffer`:
// Escape, Enter, "get", or Delete, Home, End, Up, Down, Page Up, Page Down,
// F1 or F2. Tab comes back as Down, Shift+Tab as Up, the close button and
// Alt+F4 as the close key (the caller decides what it ends). After the technical help (Insert, then
// F1) it returns with `lineBuffer` empty: the form has been drawn again and the caller starts
// editing anew on the cursor's row.
void editField(AppState& st, std::string& text, int firstColumn, int lastColumn, int row);

// The clipboard's text in the screen's 8-bit character set, "" when none.
std::string readClipboardText(AppState& st);
