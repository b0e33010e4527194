#include "control/desktop_outcome.h"

#include <cctype>
#include <string>

#include "control/command_line_mode.h"

namespace {

constexpr std::string_view kPrefix = "wexel: ";

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \r\n");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \r\n") - first + 1);
}

// The lines that begin with "wexel: ", without it.
std::string messageLines(std::string_view text)
{
    std::string lines;
    std::size_t at = text.find(kPrefix);
    while (at != std::string_view::npos) {
        const std::size_t start = at + kPrefix.size();
        const std::size_t end = text.find('\n', start);
        const std::string_view line =
            trimmed(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (!line.empty())
            lines += (lines.empty() ? "" : "\n") + std::string(line);
        at = end == std::string_view::npos ? end : text.find(kPrefix, end);
    }
    return lines;
}

// What follows the console echo of a cycle: the echo's drawing ends with an
// escape sequence (the colours put back), the plain lines after it.
std::string_view afterEcho(std::string_view output)
{
    const std::size_t escape = output.rfind('\x1b');
    if (escape == std::string_view::npos)
        return output;
    std::size_t end = escape + 1;
    while (end < output.size() && !std::isalpha(static_cast<unsigned char>(output[end])))
        ++end;
    return end < output.size() ? output.substr(end + 1) : std::string_view{};
}

}  // namespace

std::string desktopOutcomeText(std::string_view output, std::string_view errors, int exitCode)
{
    if (std::string text = messageLines(errors); !text.empty())
        return text;
    if (!trimmed(errors).empty())
        return std::string(trimmed(errors));
    // Without a terminal the echo is plain lines, one per message shown
    // while the cycle ran; the outcome is the line with the prefix.
    if (std::string text = messageLines(afterEcho(output)); !text.empty())
        return text;
    if (output.find('\x1b') == std::string_view::npos && !trimmed(output).empty())
        return std::string(output);  // the usage text, the version
    switch (exitCode) {
    case 0: return "Klaar.";
    case kExitAnotherCopyRuns: return "Wexel draait al; deze opdracht is niet uitgevoerd.";
    default: return "Niet gelukt (afsluitcode " + std::to_string(exitCode) + ").";
    }
}
