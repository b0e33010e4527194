/*
 * Names what changed in one field between two page files. sameFieldText decides whether there is a
 * change at all; the line comparison then only finds where the current field first departs from
 * the base.
 */
#include "page/field_change.h"

#include <vector>

#include "core/line_io.h"
#include "page/field_extraction.h"
#include "page/same_field.h"
#include "page/text_encoding.h"

namespace {

std::vector<std::string> fieldLines(const std::filesystem::path& page, const std::string& fieldId)
{
    std::vector<std::string> lines;
    LineReader reader;
    // An unreadable page gives no lines, so compared with it the current field differs from its
    // first line on.
    if (reader.open(page) != 0)
        return {};
    while (!reader.atEnd())
        lines.push_back(reader.readLine());
    return extractFieldLines(lines, fieldId).editLines;
}

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    // For "  Aarde  " the first non-blank is at 2 and the last at 6, which gives length 5.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::optional<std::string> otherFieldChange(const std::filesystem::path& base,
                                            const std::filesystem::path& current,
                                            const std::string& fieldId)
{
    if (sameFieldText(base, current, fieldId))
        return std::nullopt;
    const std::vector<std::string> before = fieldLines(base, fieldId);
    const std::vector<std::string> now = fieldLines(current, fieldId);
    std::size_t line = 0;
    while (line < before.size() && line < now.size() && before[line] == now[line])
        ++line;
    // Only the line ends or the markers' lines differ: the field's start.
    if (line == now.size() && line == before.size())
        line = 0;
    // Blank lines say nothing of the change: the next line with text.
    while (line < now.size() && trimmed(now[line]).empty())
        ++line;
    // No text follows the difference, as when the field was emptied or lost only its last lines.
    if (line >= now.size())
        return std::string();
    const std::optional<DetectedEncoding> encoding = detectPageEncodingOfFile(current);
    const std::string text = trimmed(now[line]);
    // Without a detected encoding the text goes out unconverted.
    return encoding ? pageTextForEditor(text, encoding->encoding) : text;
}
