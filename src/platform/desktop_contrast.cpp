/*
 * Decides from the printed answers of gsettings and gdbus whether high contrast is wanted; empty
 * or unexpected output counts as no.
 */
#include "platform/desktop_contrast.h"

namespace {

std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace

bool gsettingsSaysHighContrast(std::string_view output)
{
    return trimmed(output) == "true";
}

bool portalSaysHighContrast(std::string_view output)
{
    constexpr std::string_view kType = "uint32 ";
    const std::size_t at = output.find(kType);
    if (at == std::string_view::npos)
        return false;
    // Two characters are needed, since the second shows that the number ends: "1>>,)" passes,
    // while "10>>,)" and a cut-off "1" do not.
    const std::string_view value = output.substr(at + kType.size());
    // "1" alone: a value such as 10 is no contrast setting known today.
    return value.size() >= 2 && value[0] == '1' && (value[1] < '0' || value[1] > '9');
}
