// The six topic pages of the help index, the technical help screen, and the
// key wait that serves the maker's-site link on every help screen.
#pragma once

#include <filesystem>
#include <string>

#include "core/theme.h"
#include "screen/text_screen.h"

struct AppState;

// One run of the help: where it draws, in which colours, and the pointer as
// its last poll saw it (a button held down from one screen to the next
// opens no link).
struct HelpScreen {
    TextScreen& screen;
    const Theme& theme;
    std::filesystem::path tempFolder;  // where the character-code document is written
    MouseState pointer;
};

// A help row of 72 blanks.
inline const std::string kBlankHelpRow(kScreenColumns, ' ');

// Waits for one key and gives it, while showing the maker's address in the
// link colour and opening it on a left click.
std::string waitKeyWithSiteLink(HelpScreen& help);

// How a topic page ended.
enum class PageEnd {
    Escape,       // leave the help
    BackToIndex,  // any other key: the index again
};

// Topic pages: each draws over rows 3 to 19 (its lines on rows 3 to 17),
// waits for a key and draws the index again.
PageEnd showHelpIntroduction(HelpScreen& help);
PageEnd showHelpProfile(HelpScreen& help);
PageEnd showHelpFetching(HelpScreen& help);
PageEnd showHelpSwitching(HelpScreen& help);
PageEnd showHelpEditor(HelpScreen& help);
PageEnd showHelpSpecialCharacters(HelpScreen& help);
PageEnd showHelpKeys(HelpScreen& help);

// The page for the person who prepares the web pages (Insert, then F1).
// Ends with the form drawn again (without values) and the message area
// blank: the caller shows the profile.
void showTechnicalHelp(AppState& state);
