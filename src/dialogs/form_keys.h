// The profile form's key loop: draws the form with the current profile,
// hands the box under the cursor to the field editor and acts on the key
// that ended it.
#pragma once

struct AppState;

// What the person asked for when the form ends.
enum class FormCommand {
    Fetch,           // Home: fetch and edit the current field
    FetchWholePage,  // Insert, then Home: the whole page in the editor
    Restore,         // Insert, then Delete: put the previous version back
    Quit,            // Escape, the close button, Alt+F4; or no profile left
};

// Runs the form until a command. An edited profile is saved as a new one
// before it returns. `freshFormWanted` is set when a profile deletion found
// no profile (none was there, or the last one went) and cleared by any other
// deletion: the caller then builds the form anew once.
FormCommand runForm(AppState& st, bool& freshFormWanted);
