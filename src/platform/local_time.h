// The local time of day, as the calendar on this machine shows it.
#pragma once

#include <ctime>

// `moment` broken down in the local time zone (thread-safe).
std::tm localTimeOf(std::time_t moment);
