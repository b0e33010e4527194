// A settings file found in the folder the program was started from: taken
// over only when it is the person's own, never the program's own copy
// coming back, and never dropping or changing a profile without a yes.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <vector>

#include "platform/file_trust.h"
#include "settings/profile_changes.h"

struct AppState;

struct BroughtAlongSettings {
    enum class Kind {
        None,        // nothing there, or it is the settings file itself
        NotTrusted,  // another user could have written it: left alone
        OwnCopy,     // the copy Insert then F2 wrote, unchanged: left alone
        Safe,        // no profile held now is dropped or changed
        ChangesProfiles,
    };
    Kind kind = Kind::None;
    std::filesystem::path file;
    FileTrust trust = FileTrust::Missing;
    std::vector<ProfileChange> changes;
};

BroughtAlongSettings lookAtBroughtAlongSettings(const AppState& st);

enum class TakeOverResult {
    Taken,              // nothing different was replaced
    TakenPreviousKept,  // the settings it replaced are in vorige-instellingen
    Failed,             // nothing changed
};

// Moves `file` over the application-data settings file, keeping that
// first when it differs (no copy, no take-over). Call before the working
// copy is made from it.
TakeOverResult takeOverSettings(const AppState& st, const std::filesystem::path& file);

// Start-up's part: looks at the start folder's settings file and takes it
// over, leaves it with a line on `errors`, asks on the terminal, or leaves
// the question to the window (st.settingsAwaitingConsent). What the message
// area is to say goes into st.lastCycle.outcomeMessage.
void settleBroughtAlongSettings(AppState& st, std::ostream& errors);

// The window's part, before the form: asks about settings awaiting consent
// and takes them over on j (into the working copy too, with the editor and
// colour scheme read again).
void askAboutBroughtAlongSettings(AppState& st);
