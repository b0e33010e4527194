/*
 * Builds the comments that mark where a field begins and ends, and reads back the character that
 * follows the number in such a line.
 */
#include "page/markers.h"

#include <string_view>

namespace {

constexpr std::string_view kMarkerOpening = "<!-- 8746575538";
constexpr std::string_view kMarkerNumber = "8746575538";

}  // namespace

std::string fieldStartMarker(const std::string& fieldId)
{
    return std::string(kMarkerOpening) + fieldId + "1 -->";
}

std::string fieldEndMarker(const std::string& fieldId)
{
    return std::string(kMarkerOpening) + fieldId + "2 -->";
}

bool markerCharacter(const std::string& line, int& code)
{
    if (line.find(kMarkerOpening) == std::string::npos)
        return false;
    const std::size_t after = line.find(kMarkerNumber) + kMarkerNumber.size();
    // Going through unsigned char gives bytes from 0x80 up the codes 128 to 255, so none can be
    // confused with -1.
    code = after < line.size() ? static_cast<unsigned char>(line[after]) : -1;
    return true;
}
