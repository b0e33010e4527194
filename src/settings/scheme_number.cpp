#include <string>

#include "settings/scheme_number.h"
#include "core/line_io.h"
#include "settings/settings_file.h"

int followingColorScheme(int scheme)
{
    return scheme >= 7 || scheme < 0 ? 1 : scheme + 1;
}

bool replaceSchemeNumber(LineReader& in, LineWriter& out, int scheme)
{
    const std::string number = std::to_string(scheme);
    std::string line;
    std::string end;
    while (!in.atEnd()) {
        in.readLineInto(line, end);
        if (line == kColorsHeader) {
            out.writeLine(line);
            out.writeLine(number);
            if (!in.atEnd()) {
                in.readLineInto(line, end);  // the old number
                // A file that lost its number line: the header after
                // "[colors]" must stay, or every profile would be lost.
                if (line == kProfilesHeader)
                    out.writeLine(line);
            }
            copyRemainingLines(in, out);
            return true;
        }
        if (line == kProfilesHeader) {
            out.writeLine(kColorsHeader);
            out.writeLine(number);
            out.writeLine(line);
            copyRemainingLines(in, out);
            return true;
        }
        out.writeLine(line);
    }
    out.writeLine(kColorsHeader);
    out.writeLine(number);
    return true;
}
