// Insert, then Delete on the form: the previous version of the current
// profile's page goes back to the server.
#pragma once

#include <functional>

struct AppState;
class Progress;

// Asks first (`confirm`); on yes fetches the page as it is now, takes the
// newest kept version that differs from it and sends that up through the
// same checked upload as an edit (the page now on the server is kept as a
// version too). The message area says what happened.
void restorePreviousVersion(AppState& st, Progress& progress, const std::function<bool()>& confirm);

inline constexpr const char* kRestoreQuestion = " Vorige versie terugzetten? (j/n) ";
