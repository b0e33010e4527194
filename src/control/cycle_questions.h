// What a cycle may ask the person: in the window the j/n box and the trust
// page; on the command line the console, when it is a terminal.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cycle/cycle_run.h"
#include "dialogs/done_editing_question.h"

struct AppState;

CycleQuestions windowQuestions(AppState& st);

CycleQuestions consoleQuestions();

// The questions in the j/n box, 34 characters each.
inline constexpr std::string_view kUseKeptEditQuestion = " Bewaarde tekst weer openen? (j/n)";
inline constexpr std::string_view kSendAfterPreviewQuestion = "         Versturen? (j/n)         ";
inline constexpr std::string_view kIncompletePageQuestion = "Pagina onvolledig; doorgaan? (j/n)";

// Asks `question` on the console until "j" or "n" is typed; nothing when
// standard input is no terminal or ends.
std::optional<bool> askOnConsole(std::string_view question);

// "Klaar met bewerken?" on the console: j is done; n is "not yet", and the
// question comes again until j, or s to stop waiting without sending (so
// does the end of standard input). Nothing when standard input is no
// terminal.
std::optional<bool> askDoneEditingOnConsole();

// `question` as the console shows it: on lines of its own that fit an
// 80-column terminal, saying that the answer ends with Enter.
std::string consoleQuestionText(std::string_view question);
