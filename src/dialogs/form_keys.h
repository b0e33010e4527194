// The profile form's key loop: draws the form with the current profile,
// hands the box under the cursor to the field editor and acts on the key
// that ended it.
#pragma once

struct AppState;

// Returns with `lineBuffer` holding "get" (fetch) or Escape (leave). An
// edited profile is saved as a new one before it returns.
void runForm(AppState& st);
