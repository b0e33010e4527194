// For unit tests of the cycle: its progress shown in the message area of a
// headless screen, as the program shows it.
#pragma once

#include "screen/message_area.h"
