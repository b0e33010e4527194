// The stored form of a password in the settings file: the character codes
// in decimal, last character first, every digit moved up by one ("9"
// becomes "0"). Codes 30 to 255 survive storing and reading; the empty
// password is stored as an empty line.
#pragma once

#include <string>
#include <string_view>

std::string encodedPassword(std::string_view clear);
std::string decodedPassword(std::string_view stored);
