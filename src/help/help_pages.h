// The six topic pages of the help index, the technical help screen, and the
// key wait that serves the maker's-site link on every help screen.
#pragma once

#include <string>

struct AppState;

// What a topic page leaves in `lineBuffer` to have the help index shown again.
inline const std::string kHelpIndexRequest = "123";

// Waits for one key (left in `lineBuffer`) while showing the maker's address
// in the link colour and opening it on a left click.
void waitKeyWithSiteLink(AppState& state);

// Topic pages: each draws over rows 3 to 17, waits for a key and draws the
// index again. `lineBuffer` is then Escape (leave the help) or
// kHelpIndexRequest (show the index again).
void showHelpIntroduction(AppState& state);
void showHelpProfile(AppState& state);
void showHelpFetching(AppState& state);
void showHelpSwitching(AppState& state);
void showHelpEditor(AppState& state);
void showHelpSpecialCharacters(AppState& state);

// The page for the person who prepares the web pages (Insert, then F1).
// Ends with the form drawn again and the current profile shown.
void showTechnicalHelp(AppState& state);
