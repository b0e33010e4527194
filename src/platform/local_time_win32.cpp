/*
 * Formats the current local time; localtime_s here takes the result first, then the moment.
 */
#include "platform/local_time.h"

#include <ctime>

std::string localTimeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_s(&local, &now);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}
