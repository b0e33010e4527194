// Keeping an edit that could not be uploaded. The temporary folder is
// cleared by the next fetch and at shutdown, so the page as it should have
// gone up, and the edited text, are kept in the folder "bewaard" of the
// program's own folder (ownFilesFolder: on Windows %APPDATA%\Wexel), under
// the page's name and the time:
//   <own>/bewaard/<page>-<yyyymmdd-hhmmss>        the whole page
//   <own>/bewaard/<page>-<yyyymmdd-hhmmss>.txt    the edited text
#pragma once

#include <filesystem>
#include <string>

// The folder where kept edits go.
std::filesystem::path keptEditsFolder(const std::filesystem::path& appDataFolder);

// Copies `page` and, when there is one, the edit file `editFile` into the
// kept-edits folder, named after the page's local name `pageName`.
void keepFailedUpload(const std::filesystem::path& appDataFolder, const std::string& pageName,
                      const std::filesystem::path& page, const std::filesystem::path& editFile);
