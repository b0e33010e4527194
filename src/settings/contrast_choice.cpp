/*
 * Keeps a yes-or-no answer as the presence of one file: remembering it writes the file, forgetting
 * it removes the file, and asking looks only at whether it is there, not at its text.
 */
#include "settings/contrast_choice.h"

#include "platform/files.h"
#include "platform/folders.h"

namespace {

std::filesystem::path choiceFile(const std::filesystem::path& appDataFolder)
{
    return ownFilesFolder(appDataFolder) / kContrastChoiceFileName;
}

}  // namespace

bool schemeChosenUnderContrast(const std::filesystem::path& appDataFolder)
{
    // With an error code the check does not throw; a failed look counts as no choice.
    std::error_code error;
    return std::filesystem::is_regular_file(choiceFile(appDataFolder), error);
}

bool rememberSchemeChosenUnderContrast(const std::filesystem::path& appDataFolder)
{
    // The program's own folder may not be there yet on a first start.
    return makePrivateFolder(ownFilesFolder(appDataFolder)) &&
           writeFileAtomically(choiceFile(appDataFolder), "gekozen\n");
}

bool forgetSchemeChosenUnderContrast(const std::filesystem::path& appDataFolder)
{
    return removeFile(choiceFile(appDataFolder));
}
