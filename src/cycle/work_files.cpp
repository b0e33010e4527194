#include "cycle/work_files.h"

#include <array>

#include "platform/files.h"
#include "core/file_names.h"

namespace {

constexpr std::string_view kEditFileName = "wexel.001";
constexpr std::string_view kRebuiltPageName = "wexel.002";
constexpr std::string_view kUneditedFileName = "wexel.003";
constexpr std::string_view kRefetchedPageName = "wexel.005";
constexpr std::string_view kKeptBaseName = "wexel.006";
constexpr std::string_view kFetchedPageName = "wexel.bak";
// Names earlier versions used for the transfer's script and log: still
// cleared away, and never taken by a page copy.
constexpr std::string_view kOldScriptName = "wexel.ans";
constexpr std::string_view kOldLogName = "wexel.004";

// Names the program itself uses in the temporary folder: a page copy under
// one of these would overwrite settings or work files.
constexpr std::array<std::string_view, 12> kReservedNames = {
    kSettingsFileName, kSettingsRewriteName, kEditFileName,      kRebuiltPageName,
    kUneditedFileName, kOldLogName,          kRefetchedPageName, kKeptBaseName,
    kOldScriptName,    kFetchedPageName,     "wexel.lock",       "codes.txt"};

constexpr std::string_view kFallbackPageName = "wexel.page";

}  // namespace

WorkFiles workFilesFor(const std::filesystem::path& tempFolder, std::string_view pageFile)
{
    const auto named = [&tempFolder](std::string_view name) {
        return tempFolder / std::string(name);
    };
    return {
        .pageCopy = fileInFolder(tempFolder, localPageName(pageFile)),
        .fetchedPage = named(kFetchedPageName),
        .editFile = named(kEditFileName),
        .rebuiltPage = named(kRebuiltPageName),
        .uneditedCopy = named(kUneditedFileName),
        .refetchedPage = named(kRefetchedPageName),
        .keptBase = named(kKeptBaseName),
    };
}

std::vector<std::string_view> workFileNames()
{
    return {kFetchedPageName,   kEditFileName, kRebuiltPageName, kUneditedFileName,
            kRefetchedPageName, kKeptBaseName, kOldLogName,      kOldScriptName};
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
