// Delete on the form: the current profile is removed after a "j" in a small
// box drawn over the form.
#pragma once

struct AppState;

enum class DeletionResult {
    NoProfiles,    // there was none to delete: nothing asked, nothing drawn
    ProfilesLeft,  // the form shows the current profile (the next one after a deletion)
    NoneLeft,      // the last profile went: the form must be built anew
};

// Asks "Dit profiel wissen?  (j/n)"; on "j" or "J" removes the current
// record and makes the next one (or the first) current. Afterwards the form
// shows the current profile and the cursor is in the server box.
DeletionResult deleteCurrentProfile(AppState& state);
