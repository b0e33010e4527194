// The one map from how a cycle ended to what the message area says and to
// the command line's exit code.
#pragma once

#include <string_view>

#include "core/cycle_outcome.h"

// The message of `outcome`; "" for None. A failed upload whose edited text
// is offered again at the next cycle (`editKept`) says so.
std::string_view outcomeMessage(CycleOutcome outcome, bool editKept = false);

// The exit code of a command-line run for how its cycle ended: 0 when the
// page went up or nothing had to go up, else one code per kind of failure.
// The README and the man page list the same table.
int exitCodeFor(CycleOutcome outcome);
