// VT escape sequences that echo the screen to a terminal in command-line
// mode: cursor position, 24-bit colours, clear.
#pragma once

#include <string>

#include "screen/text_screen.h"

std::string vtCursorTo(int row, int column);
std::string vtForeground(Color color);
std::string vtBackground(Color color);
std::string vtClearScreen();  // clears, then homes the cursor
std::string vtResetColors();
