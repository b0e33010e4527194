// The lost-update check: what goes up when the page on the server is no
// longer the page that was fetched. The fetched page is wexel.bak, the page
// fetched again just before the upload wexel.003.
#pragma once

#include <filesystem>
#include <string>

#include "transfer/ftp_client.h"

struct AppState;

// What may happen to a page that changed on the server meanwhile.
enum class ChangedPage {
    PutFieldIntoNewPage,  // the edited field goes into the new page when its text there is
                          // unchanged
    Refuse,               // nothing goes up
};

// True when both files hold the same bytes (read in blocks).
bool sameFileBytes(const std::filesystem::path& a, const std::filesystem::path& b);

// True when field `fieldId` holds the same lines, line ends included, in
// both pages, each with a start marker line that has a line end and an end
// marker after it. Memory follows the longest line.
bool sameFieldText(const std::filesystem::path& fetched, const std::filesystem::path& current,
                   const std::string& fieldId);

// The upload guard's decision. The page as it is on the server (wexel.bak,
// or wexel.003 when `refetched`) is kept as a version before anything goes
// up. A changed page is refused, or for PutFieldIntoNewPage with its field
// unchanged, the edit is put into it and the local page replaced by that.
UploadDecision decideBeforeUpload(AppState& st, ChangedPage policy, bool refetched);
