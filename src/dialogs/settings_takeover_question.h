// The question before settings brought along replace profiles held now.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct AppState;

// "Instellingen uit <map> overnemen? (j/n)" on a screen of its own, with
// the profiles that would go or change, one a line. Waits for j or n (n
// also for Escape and the close button), then clears the screen. True for j.
bool askToTakeOverSettings(AppState& st, std::string_view folder,
                           const std::vector<std::string>& changes);

// The question's first line for `folder`, shortened at its start to fit the
// window's 72 columns less a margin.
std::string takeOverQuestion(std::string_view folder);
