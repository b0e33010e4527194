/*
 * Keeps a short list of SHA-256 digests of the settings texts this program wrote, so that a text
 * found later can be recognised as its own. rememberWrittenSettings adds to the list and
 * wasWrittenByThisProgram looks a text up in it. The file holds one hex digest per line, oldest
 * first.
 */
#include "dialogs/settings_copy_memory.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "trust/sha256.h"
#include "platform/files.h"
#include "platform/folders.h"

namespace fs = std::filesystem;

namespace {

std::string hexDigest(std::string_view bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t byte : sha256(bytes)) {
        // The high half of the byte comes first: 0xa7 gives "a7".
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

std::vector<std::string> rememberedDigests(const fs::path& ownFolder)
{
    std::vector<std::string> digests;
    // A file that cannot be opened counts as an empty list, so the first write starts from
    // nothing.
    const std::optional<std::string> text = readFileBytes(ownFolder / kWrittenSettingsName);
    if (!text)
        return digests;
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            digests.push_back(line);
    return digests;
}

}  // namespace

std::optional<std::string> readFileBytes(const fs::path& path)
{
    InputFile file;
    // Zero means opened. An empty file gives an empty string, unlike one that cannot be opened.
    if (file.open(path) != 0)
        return std::nullopt;
    std::string bytes;
    char buffer[8192];
    while (const std::size_t size = file.read(buffer, sizeof buffer))
        bytes.append(buffer, size);
    return bytes;
}

bool rememberWrittenSettings(const fs::path& ownFolder, std::string_view bytes)
{
    std::vector<std::string> digests = rememberedDigests(ownFolder);
    const std::string digest = hexDigest(bytes);
    // A text written again moves to the end instead of standing there twice: a, b, c and then a
    // gives b, c, a.
    digests.erase(std::remove(digests.begin(), digests.end(), digest), digests.end());
    digests.push_back(digest);
    // The oldest digests, at the front, are dropped first.
    if (digests.size() > static_cast<std::size_t>(kWrittenSettingsKept))
        digests.erase(digests.begin(), digests.end() - kWrittenSettingsKept);
    std::string text;
    for (const std::string& line : digests)
        text += line + "\n";
    // On Windows the program's own folder is a folder of its own inside
    // the application-data folder, which a first start has not made yet.
    return makeOwnerOnlyFolder(ownFolder) &&
           writeFileAtomically(ownFolder / kWrittenSettingsName, text);
}

bool wasWrittenByThisProgram(const fs::path& ownFolder, std::string_view bytes)
{
    const std::vector<std::string> digests = rememberedDigests(ownFolder);
    // The digest covers the exact bytes, so a text with even a changed line ending is not found.
    return std::find(digests.begin(), digests.end(), hexDigest(bytes)) != digests.end();
}
