/*
 * Asks whether a kept text may go over someone else's change: the change is converted to CP437,
 * fitted to a 34-character row and passed to the five-row askYesNo.
 */
#include "dialogs/other_change_question.h"

#include <string>

#include "platform/cp437.h"

namespace {

constexpr std::size_t kRowWidth = 34;
constexpr std::size_t kQuotedWidth = kRowWidth - 4;  // a blank and a quote each side

std::string centred(const std::string& text)
{
    // The subtraction is unsigned, so a text longer than 34 characters must not come here.
    const std::size_t left = (kRowWidth - text.size()) / 2;
    return std::string(left, ' ') + text;
}

}  // namespace

QuestionRows otherChangeRows(std::string_view otherChange)
{
    std::string change = utf8ToCp437(std::string(otherChange), true);
    // CP437 has one byte per character, so a change of 40 becomes 27 and three dots.
    if (change.size() > kQuotedWidth)
        change = change.substr(0, kQuotedWidth - 3) + "...";
    const std::string named = change.empty() ? "(het veld is nu leeg)" : "\"" + change + "\"";
    return {"", centred("Het veld is intussen gewijzigd:"), centred(named),
            centred("Uw bewaarde tekst erover? (j/n)"), ""};
}

bool askToSendOverOtherChange(AppState& st, std::string_view otherChange)
{
    return askYesNo(st, otherChangeRows(otherChange));
}
