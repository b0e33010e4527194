#include "help/codes_document.h"

#include <fstream>
#include <system_error>

#include "help/help_texts.h"
#include "help/links.h"
#include "platform/files.h"
#include "screen/text_screen.h"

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
    out.close();
    return !out.fail();
}

void openCodesDocument(TextScreen& screen, const std::filesystem::path& tempFolder)
{
    const std::filesystem::path path = tempFolder / "codes.txt";
    if (writeCodesDocument(path)) {
        openLink(path.string());
    }
    screen.pause(500);
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}
