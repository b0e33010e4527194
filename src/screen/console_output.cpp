#include "screen/console_output.h"

namespace {

std::string rgb(Color color)
{
    return std::to_string((color >> 16) & 0xFF) + ";" + std::to_string((color >> 8) & 0xFF) + ";" +
           std::to_string(color & 0xFF);
}

}  // namespace

std::string vtCursorTo(int row, int column)
{
    return "\x1B[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

std::string vtForeground(Color color)
{
    return "\x1B[38;2;" + rgb(color) + "m";
}

std::string vtBackground(Color color)
{
    return "\x1B[48;2;" + rgb(color) + "m";
}

std::string vtClearScreen()
{
    return "\x1B[2J\x1B[H";
}

std::string vtResetColors()
{
    return "\x1B[0m";
}
