// Insert, then Delete on the form: an earlier version of the profile's page
// goes back to the server.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "cycle/cycle_run.h"

// Fetches the page as it is now, takes the newest kept version that differs
// from it (or, when the page is still the version put back last in this
// run, `lastRestored`, the one before that), asks (restoreVersion, naming the
// version's time) and on yes sends it up through the same checked upload as
// an edit (the page now on the server is kept as a version too). The
// message area says what happened.
void restorePreviousVersion(CycleRun& run, const RestoredVersion& lastRestored);

// When a version went up on the server, "dd-mm hh:mm:ss": its file's time,
// which is the server's time of the page; else the name's time of keeping.
std::string versionTime(const std::filesystem::path& version);

// The question for the version of `when`, 34 characters for the j/n box.
std::string restoreQuestion(std::string_view when);
