#include "transfer/edited_text.h"

#include "control/app_state.h"
#include "transfer/page_lines.h"
#include "transfer/work_files.h"

std::vector<std::string> convertEditedLines(const std::vector<std::string>& editLines,
                                            const std::string& fieldIndent)
{
    // Reading past the end of a file yields an empty line.
    const std::vector<std::string> lines = editLines.empty() ? std::vector<std::string>{""}
                                                             : editLines;
    const std::size_t last = lines.size() - 1;
    auto blank = [&](const std::string& line) { return line.empty() || line == fieldIndent; };

    std::vector<std::string> page;

    // Blank lines before the first text: one line, the indent with a "<br>"
    // for every blank line after the first.
    std::size_t current = 0;
    std::size_t leading = 0;
    while (current <= last && blank(lines[current])) {
        ++leading;
        ++current;
    }
    if (leading > 0) {
        std::string line = fieldIndent;
        for (std::size_t i = 1; i < leading; ++i)
            line += "<br>";
        page.push_back(line);
    }

    while (current <= last) {
        std::string line = lines[current];
        std::size_t next = current + 1;
        // Every blank line that follows, the file's last line excepted, adds
        // a "<br>"; empty lines let the look-ahead go on, any other line
        // stops it and is the next one to write.
        while (next <= last) {
            const std::string& ahead = lines[next];
            const bool isLast = next == last;
            if (!isLast && blank(ahead))
                line += "<br>";
            if (!ahead.empty() || isLast)
                break;
            ++next;
        }
        if (!line.empty() && line != "<br>")
            page.push_back(line);
        if (next >= last && (next > last || lines[last].empty()))
            break;
        current = next;
    }
    return page;
}

std::vector<std::string> convertEditedText(const AppState& st)
{
    return convertEditedLines(readLineTexts(workFile(st, "wexel.001")), st.fieldIndent);
}
