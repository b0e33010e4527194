// The one-line text editor behind every input box: overtype, a sideways
// scrolling text, Backspace, Shift+Backspace, paste, the masked password box,
// the one-letter field box and the Insert prefix with its Ctrl stand-ins.
#pragma once

#include <string>

struct AppState;

// The key (or Insert command) that ended the editor; the caller acts on it.
enum class FieldExit {
    Enter,  // the box's text was taken over
    Escape,
    Close,  // the close button, or Alt+F4
    Up,     // also Shift+Tab; the box's text was taken over
    Down,   // also Tab; the box's text was taken over
    PageUp,
    PageDown,
    Home,
    End,
    Delete,
    F1,
    F2,
    F3,              // the preview on or off
    FetchWholePage,  // Insert, then Home (or Ctrl+P)
    Restore,         // Insert, then Delete (or Ctrl+Z): put the previous version back
    FormRedrawn,     // Insert, then F1 (or Ctrl+T): after the technical help the form is drawn
                     // again with the current profile, the cursor in the server box
};

// How the field editor ended.
struct FieldEditEnd {
    FieldExit exit;
    bool typed;  // a character was typed into the box
};

// When the box's text becomes the value.
enum class TakeOver {
    OnMoves,     // Enter, Up, Down, Tab (a dialog's Escape drops what was typed)
    OnEveryKey,  // whatever key ends the editor: the profile form, where a
                 // profile saved on the way out holds what the box shows
};

// Edits `text` in the box of `row` from `firstColumn` to `lastColumn` until a
// key comes that the caller handles. Rows 7 (password, shown as stars) and
// 11 (one field letter) of the form are edited their own way.
FieldEditEnd editField(AppState& st, std::string& text, int firstColumn, int lastColumn, int row,
                       TakeOver takeOver = TakeOver::OnMoves);
