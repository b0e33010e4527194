/*
 * Turns a moment into local time text; both public functions go through localText and differ in
 * moment and format.
 */
#include "platform/local_time.h"

#include <ctime>

namespace {

std::string localText(std::time_t moment, const char* format)
{
    std::tm local{};
    // localtime_r fills our own struct, not a buffer shared between threads.
    localtime_r(&moment, &local);
    char text[32];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

}  // namespace

std::string localTimeStamp()
{
    return localText(std::time(nullptr), "%Y%m%d-%H%M%S");
}

std::string localDayAndTime(long long secondsSince1970)
{
    return localText(static_cast<std::time_t>(secondsSince1970), "%d-%m %H:%M:%S");
}
