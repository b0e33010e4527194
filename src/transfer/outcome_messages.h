// What the message area says when a cycle has ended, taken from
// AppState::cycleOutcome in this one place.
#pragma once

#include "core/messages.h"

#include <string_view>

#include "core/app_state.h"

// The message of `outcome`; "" for outcomes that show their own message
// where they happen (a refused login, a missing field, the editor).
std::string_view outcomeText(CycleOutcome outcome);

// Shows the message of st.cycleOutcome, if it has one, and keeps it in
// st.outcomeMessage for the form.
void reportCycleOutcome(AppState& st);

// Shows `text` as the outcome of the cycle and keeps it for the form.
void reportOutcomeText(AppState& st, std::string_view text);

// The form is back: the last cycle's message stays in view over the
// profile's status line.
void showLastOutcome(AppState& st);
