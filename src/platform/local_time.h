// The local date and time as text, for names of kept files.
#pragma once

#include <string>

// Now, in local time, as "yyyymmdd-hhmmss".
std::string localTimeStamp();
