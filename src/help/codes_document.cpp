#include "help/codes_document.h"

#include <fstream>

#include "core/app_state.h"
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
    out.close();
    return !out.fail();
}

void openCodesDocument(AppState& state)
{
    const std::filesystem::path path = state.tempFolder / kCodesDocumentName;
    if (writeCodesDocument(path)) {
        openLink(path.string());
    }
}
