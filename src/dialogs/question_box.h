// The question box over the form (rows 8 to 12, columns 20 to 53, with a
// shadow) that asks a j/n question, and putting back what it covered.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

struct AppState;

// The whole question: shows the box with `question` (34 characters) on its
// middle row, waits for a key and puts the form back (row 11 as it was, the
// page-file box with the current profile's page file). True for "j" or "J".
bool askYesNo(AppState& state, std::string_view question);

// The same box, waiting for a key that `answers` accepts (other keys are
// ignored); gives that key's code. The window comes to the front first: the
// person may be looking at another program.
std::string askForKey(AppState& state, std::string_view question,
                      const std::function<bool(std::string_view key)>& answers);

// The box's five rows (8 to 12), each cut or filled to 34 characters.
using QuestionRows = std::array<std::string, 5>;

// askYesNo with a question over several rows of the box.
bool askYesNo(AppState& state, const QuestionRows& rows);

// Draws the frames of the boxes the question box covered.
void redrawCoveredFrames(AppState& state);
