#include "settings/password_codec.h"

std::string encodedPassword(std::string_view clear)
{
    std::string stored;
    stored.reserve(clear.size() * 3);
    // Codes are put in front one by one, so walk the text from the end.
    for (auto it = clear.rbegin(); it != clear.rend(); ++it) {
        std::string digits = std::to_string(static_cast<unsigned char>(*it));
        for (char digit : digits)
            stored += static_cast<char>(digit == '9' ? '0' : digit + 1);
    }
    return stored;
}

std::string decodedPassword(std::string_view stored)
{
    // Anything but a digit cannot come from encodedPassword; it is skipped.
    std::string digits;
    digits.reserve(stored.size());
    for (char c : stored) {
        if (c >= '0' && c <= '9')
            digits += static_cast<char>(c == '0' ? '9' : c - 1);
    }
    std::string clear;
    clear.reserve(digits.size() / 2);
    std::size_t position = 0;
    while (position < digits.size()) {
        std::size_t width = digits[position] <= '2' ? 3 : 2;
        int code = 0;
        for (std::size_t i = position; i < position + width && i < digits.size(); ++i)
            code = code * 10 + (digits[i] - '0');
        position += width;
        clear += static_cast<char>(static_cast<unsigned char>(code & 0xFF));
    }
    // Codes were taken from the front but belong at the back.
    return std::string(clear.rbegin(), clear.rend());
}
