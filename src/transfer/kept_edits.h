// Keeping an edit that could not be uploaded. The temporary folder is
// cleared by the next fetch and at shutdown, so the page as it should have
// gone up, and the edited text, are kept in the folder "bewaard" of the
// program's own folder (ownFilesFolder: on Windows %APPDATA%\Wexel), under
// the page's name and the time:
//   <own>/bewaard/<page>-<yyyymmdd-hhmmss>        the whole page
//   <own>/bewaard/<page>-<yyyymmdd-hhmmss>.txt    the edited text
#pragma once

#include "core/messages.h"

#include <filesystem>

struct AppState;

// The folder where kept edits go.
std::filesystem::path keptEditsFolder(const AppState& st);

// Copies the local page and, when there is one, the edit file wexel.001
// into the kept-edits folder.
void keepFailedUpload(AppState& st);

// Shows the failed-upload message when uploadFailed is set.
void reportUploadFailure(AppState& st);
