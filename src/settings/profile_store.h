// The profiles in the settings file: records of 7 lines after "[profiles]"
// (flag "1" or "0", server, user name, stored password, page file, field
// letter, fields present). Exactly one record, the current one, is held in
// AppState as a Profile. Every operation reads the working copy from the top and changes
// it only through the settings rewrite; none keeps a list of profiles.
//
// Files the program did not write are read without hanging or losing a
// record: when no record carries "1" the first record counts as current; a
// flag line holding anything but "0" or "1" is never overwritten; a last
// record shorter than 7 lines is kept as it is.
#pragma once

#include <optional>
#include <string>

#include "core/profile.h"

struct AppState;

// The current record of the settings file.
struct StoredProfile {
    Profile profile;  // password decoded
    int line = 0;     // its flag line, counted from 1 after "[profiles]"
    int number = 0;   // the profile's number, counted from 1
};

// What a profile load found, for the form to show.
struct LoadedProfile {
    int number = 0;      // the profile's number, counted from 1
    std::string status;  // what the status line says at the load, cut to its width; may be empty
};

// The current record, read only. Nothing without records.
std::optional<StoredProfile> readCurrentProfile(const AppState& st);

// Reads the current record into st.profile, sets profileLine and
// profileNumber. The status line follows the outcome of a cycle that no
// load has shown yet, once. Without records nothing changes and there is
// nothing to show.
std::optional<LoadedProfile> loadCurrentProfile(AppState& st);

// The profile on the form: st.profile with the password the password box
// stands for.
Profile profileOnForm(const AppState& st);

// A profile with a server and a page file: only such a profile is stored.
bool isStorableProfile(const Profile& profile);

// Appends `profile` (password in clear) as a new, last record flagged "1"
// with no fields present; every other record gets "0". Then it is
// st.profile. False when the file could not be rewritten (then
// profileEdited stays 1), or when the profile is not storable (nothing is
// written).
bool saveProfileAsNew(AppState& st, const Profile& profile);

// Makes the record whose flag line is profileLine current and loads it
// (after saving the profile on the form first when profileEdited is 1).
std::optional<LoadedProfile> selectProfile(AppState& st);

// The next or previous record, wrapping around; then selectProfile.
std::optional<LoadedProfile> selectNextProfile(AppState& st);
std::optional<LoadedProfile> selectPreviousProfile(AppState& st);

// profileLineCount = 1 + the number of lines after "[profiles]".
void countProfileLines(AppState& st);

// Writes `fieldsPresent` into line 7 of the current record. The
// application-data copy is not updated. Without records, or when line 7
// holds that value already, the file is left byte for byte as it was.
void rewriteFieldsPresent(AppState& st, const std::string& fieldsPresent);
