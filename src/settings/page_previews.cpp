/*
 * Stores a choice per profile as a line of six fields with tabs between them. Reading parses the
 * file into Line values and looks for the profile; writing parses it too, leaves out the profile's
 * old line, adds the new one at the end and replaces the whole file. Keys are normalised before
 * they are compared or stored, so the case of the field letter makes no difference.
 */
#include "settings/page_previews.h"

#include <vector>

#include "platform/files.h"
#include "platform/folders.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHeader =
    "# Wexel Updater: voorbeeld in de browser voor het versturen, per profiel.\r\n"
    "# Per regel, met tabs: aan of uit, webadres, server, gebruiker, pagina, veld.\r\n";

struct Line {
    PreviewProfileKey profile;
    PagePreview preview;
};

// A value never holds a tab or a line end of its own; "%" is escaped so
// that any value reads back the same.
std::string escaped(std::string_view value)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : value) {
        // "p%20", a tab and "q" become "p%2520%09q": the "%" turns into "%25", so the "20" after
        // it is not read back as a code.
        if (c == '%' || c == '\t' || c == '\r' || c == '\n') {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Takes upper-case digits only, the form `escaped` writes; -1 means no hex digit.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string unescaped(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A "%" without two such digits behind it is kept as an ordinary character.
        if (value[i] == '%' && i + 2 < value.size() && hexValue(value[i + 1]) >= 0 &&
            hexValue(value[i + 2]) >= 0) {
            // "%25" gives 2 * 16 + 5 = 37, the code of "%".
            out += static_cast<char>(hexValue(value[i + 1]) * 16 + hexValue(value[i + 2]));
            i += 2;
        } else {
            out += value[i];
        }
    }
    return out;
}

// The form keeps the field letter as typed, the cycle in upper case: both
// name the same profile.
PreviewProfileKey normalised(PreviewProfileKey key)
{
    for (char& c : key.fieldId)
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return key;
}

std::vector<std::string> fieldsOf(std::string_view line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        // Splitting comes before unescaping, so a "%09" inside a value does not split it. After
        // the last tab `tab` is npos and substr takes all that is left.
        fields.push_back(unescaped(line.substr(start, tab - start)));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

std::vector<Line> readLines(const fs::path& file)
{
    std::vector<Line> lines;
    for (const std::string& line : readSmallFileLines(file)) {
        if (line.starts_with('#'))
            continue;
        const std::vector<std::string> fields = fieldsOf(line);
        // A line counts only with exactly six fields and a known first word, so the indexes below
        // exist.
        if (fields.size() != 6 || (fields[0] != "aan" && fields[0] != "uit"))
            continue;
        lines.push_back({normalised({fields[2], fields[3], fields[4], fields[5]}),
                         {fields[0] == "aan", fields[1]}});
    }
    return lines;
}

}  // namespace

fs::path pagePreviewsFile(const fs::path& appDataFolder)
{
    return ownFilesFolder(appDataFolder) / "voorbeeld.txt";
}

PagePreview readPagePreview(const fs::path& file, const PreviewProfileKey& profile)
{
    PagePreview found;
    for (const Line& line : readLines(file)) {
        // The search goes on after a match, so the last of several lines for a profile wins.
        if (line.profile == normalised(profile))
            found = line.preview;
    }
    return found;
}

bool writePagePreview(const fs::path& file, const PreviewProfileKey& profile,
                      const PagePreview& preview)
{
    std::string text(kHeader);
    const auto add = [&text](const PreviewProfileKey& key, const PagePreview& choice) {
        text += std::string(choice.on ? "aan" : "uit") + "\t" + escaped(choice.publicAddress) +
                "\t" + escaped(key.server) + "\t" + escaped(key.userName) + "\t" +
                escaped(key.pageFile) + "\t" + escaped(key.fieldId) + "\r\n";
    };
    // All old lines are gathered into `text` before the file is replaced.
    for (const Line& line : readLines(file)) {
        if (!(line.profile == normalised(profile)))
            add(line.profile, line.preview);
    }
    add(normalised(profile), preview);
    // On Windows the program's own folder inside %APPDATA% may not exist yet.
    return makePrivateFolder(file.parent_path()) &&
           writeFileAtomically(file, text, FileAccess::OwnerOnly);
}
