/*
 * Upper-cases text and picks the message that tells which field letters a page holds, from the
 * highest letter found.
 */
#include "core/profile.h"

#include <cctype>

#include "core/messages.h"

std::string upperCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string fieldsPresentText(const std::string& present, bool pageFetched)
{
    if (present.empty())
        return kMessageFieldsUnknown;
    if (present == "@")
        return pageFetched ? kMessageNoMarkers : "";
    if (present == "A")
        return kMessageFieldsA;
    if (present == "B")
        return kMessageFieldsAToB;
    // With "D" the start text, "d" and the end text are joined, so the letter reads in lower case
    // there.
    if (present > "B") {
        std::string lower = present;
        for (char& c : lower) {
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
        return kMessageFieldsRangeStart + lower + kMessageFieldsRangeEnd;
    }
    return {};
}
