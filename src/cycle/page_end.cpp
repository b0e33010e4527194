/*
 * Judges whether a page was cut short by looking for the ends that its last kept version had. The
 * version is searched first, then the page, and an end found only in the version means that the
 * page lacks it.
 */
#include "cycle/page_end.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <vector>

#include "page/markers.h"

namespace {

std::string lowerCase(std::string text)
{
    // The cast to unsigned char is needed: std::tolower is undefined for negative values, which
    // bytes above 127 are where char is signed.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Which of `texts` (lower case) occur in the file, case aside; nothing
// when it cannot be read. Read in pieces: a page may be large.
std::optional<std::vector<bool>> occurrences(const std::filesystem::path& file,
                                             const std::vector<std::string>& texts)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::size_t longest = 0;
    for (const std::string& text : texts)
        longest = std::max(longest, text.size());
    std::vector<bool> found(texts.size(), false);
    std::string window;
    std::vector<char> piece(64 * 1024);
    // The last piece is usually shorter than the buffer, which makes read fail although it
    // delivered bytes; gcount lets that piece through.
    while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0) {
        window += lowerCase(std::string(piece.data(), static_cast<std::size_t>(in.gcount())));
        for (std::size_t i = 0; i < texts.size(); ++i)
            found[i] = found[i] || window.find(texts[i]) != std::string::npos;
        // What a text may still begin in, for the next piece.
        if (window.size() > longest)
            window.erase(0, window.size() - longest);
    }
    if (in.bad())
        return std::nullopt;
    return found;
}

}  // namespace

bool lacksEndOfVersion(const std::filesystem::path& page, const std::filesystem::path& lastVersion,
                       const std::string& fieldId)
{
    std::vector<std::string> ends = {"</html>"};
    if (!fieldId.empty())
        ends.push_back(lowerCase(fieldEndMarker(fieldId)));
    const auto before = occurrences(lastVersion, ends);
    if (!before)
        return false;
    // A page that cannot be read counts as lacking every end that the version had.
    const auto now = occurrences(page, ends);
    for (std::size_t i = 0; i < ends.size(); ++i) {
        if ((*before)[i] && (!now || !(*now)[i]))
            return true;
    }
    return false;
}
