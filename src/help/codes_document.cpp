/*
 * Writes the character codes as a text file, a blank line after each, and opens it only once it is
 * complete.
 */
#include "help/codes_document.h"

#include <fstream>

#include "help/help_texts.h"
#include "help/links.h"
#include "platform/files.h"

bool writeCodesDocument(const std::filesystem::path& path)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        return false;
    }
    out << "\r\n\r\n";
    for (std::string_view line : kCodeLines) {
        out << desktopTextFromUtf8(line) << "\r\n\r\n";
    }
    out << "\r\n";
    // Buffered text may reach the disk only here, so a full disk shows up after close.
    out.close();
    return !out.fail();
}

void openCodesDocument(const std::filesystem::path& tempFolder)
{
    const std::filesystem::path path = tempFolder / kCodesDocumentName;
    if (writeCodesDocument(path)) {
        openLink(path.string());
    }
}
