// The current profile on the form: its number left of the server box, its
// status line in the message area and, with the form up, its values in the
// boxes. The profile store only reads and writes; what it found is shown
// here.
#pragma once

#include <optional>

#include "settings/profile_store.h"

struct AppState;
class TextScreen;
struct Theme;

enum class ProfileView {
    NumberAndStatus,  // the command line: no boxes to fill
    Form,             // also the values; the password box shows eight stars
};

// Shows what a load found; nothing when it found no profile. With the form
// the cursor ends in the server box, and the password the box stands for is
// the stored one. Afterwards the colours are those of the input boxes.
void showLoadedProfile(AppState& st, const std::optional<LoadedProfile>& loaded, ProfileView view);

// Loads the current profile (loadCurrentProfile) and shows it.
void showCurrentProfile(AppState& st, ProfileView view = ProfileView::Form);

// The profile number in the form's colours, four columns wide so that a
// shorter number wipes out a longer one; afterwards the box colours.
void showProfileNumber(TextScreen& screen, const Theme& theme, int number);
