// The field markers of a page: "<!-- 8746575538A1 -->" opens field a,
// "<!-- 8746575538A2 -->" closes it.
#pragma once

#include <string>

// The marker pair of field `fieldId` ("A" for field a).
std::string fieldStartMarker(const std::string& fieldId);
std::string fieldEndMarker(const std::string& fieldId);

// The character after the first "8746575538" of a line that holds a marker
// opening ("<!-- 8746575538"); nothing for other lines. `code` is -1 when
// the line ends right after the number.
bool markerCharacter(const std::string& line, int& code);
