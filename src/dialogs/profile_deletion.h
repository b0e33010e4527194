// Delete on the form: the current profile is removed after a "j" in a small
// box drawn over the form.
#pragma once

struct AppState;

// Asks "Dit profiel wissen?  (j/n)"; on "j" or "J" removes the current
// record and makes the next one (or the first) current. Afterwards the form
// shows the current profile. `formRebuild` is -1 when no profile is left
// (then `lineBuffer` is Escape, so the form starts again from the top) or
// when there was none to begin with (then nothing is drawn and the key stays
// in `lineBuffer`).
void deleteCurrentProfile(AppState& state);
