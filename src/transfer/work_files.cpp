#include "transfer/work_files.h"

#include <array>

#include "core/app_state.h"
#include "platform/files.h"
#include "settings/settings_file.h"

namespace {

// Names the program itself uses in the temporary folder: a page copy under
// one of these would overwrite settings or work files.
constexpr std::array<std::string_view, 10> kReservedNames = {
    kSettingsFileName, kSettingsRewriteName, kEditFileName,    kRebuiltPageName, kUneditedFileName,
    kFtpLogName,       kFtpScriptName,       kFetchedPageName, "wexel.lock",     "codes.txt"};

constexpr std::string_view kFallbackPageName = "wexel.page";

}  // namespace

std::filesystem::path workFile(const AppState& st, std::string_view name)
{
    return st.tempFolder / std::string(name);
}

std::string localPageName(std::string_view pageFile)
{
    // Both separators count, so a Windows-style name stays inside too.
    const auto cut = pageFile.find_last_of("/\\");
    std::string_view name = cut == std::string_view::npos ? pageFile : pageFile.substr(cut + 1);
    if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string_view::npos)
        return std::string(kFallbackPageName);
    for (std::string_view reserved : kReservedNames) {
        if (name == reserved)
            return "page-" + std::string(name);
    }
    return std::string(name);
}

std::filesystem::path localPageCopy(const AppState& st)
{
    return fileInFolder(st.tempFolder, localPageName(st.pageFile));
}
