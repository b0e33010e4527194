// The local date and time as text, for names of kept files.
#pragma once

#include <string>

// Now, in local time, as "yyyymmdd-hhmmss".
std::string localTimeStamp();

// A moment (seconds since 1970, UTC) in local time as "dd-mm hh:mm:ss".
std::string localDayAndTime(long long secondsSince1970);
