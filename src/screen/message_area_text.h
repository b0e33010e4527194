// For tests: what the message area (row 11, columns 25 to 68) shows.
#pragma once

#include <string>

#include "screen/text_screen.h"

inline std::string messageArea(const TextScreen& screen)
{
    std::string text;
    for (int column = 25; column <= 68; ++column)
        text += static_cast<char>(screen.charAt(11, column));
    return text;
}
