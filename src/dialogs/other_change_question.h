// The second question before a kept text is sent over another person's
// change of its field since the page it was made on: it names that change.
#pragma once

#include <string_view>

#include "dialogs/question_box.h"

struct AppState;

// The box's rows for `otherChange` (the field's first changed line, UTF-8;
// "" when the field lost its text).
QuestionRows otherChangeRows(std::string_view otherChange);

// Asks in the j/n box; true for j.
bool askToSendOverOtherChange(AppState& st, std::string_view otherChange);
