// Putting the edited field back into the page, installing the rebuilt page
// and uploading it when it changed, and the closing report of a field cycle.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "transfer/editor_run.h"
#include "transfer/page_lines.h"

struct AppState;

// The page with the lines between the first start marker of `fieldId` and
// the end marker after it replaced by `fieldLines`. Every other line,
// marker lines included, keeps its bytes and its line end; the new lines
// take the line end of the start-marker line. Nothing when the page has no
// such start marker or no end marker after it.
std::optional<PageLines> rebuildPageLines(const PageLines& page, const std::string& fieldId,
                                          const std::vector<std::string>& fieldLines);

// Writes the rebuilt page into wexel.002 in one pass over the page and tells
// whether it differs from the page, line by line with line ends ignored (as
// comparePages). Nothing when it could not be built or written; the caller
// then leaves the page alone.
std::optional<PageComparison> rebuildPage(AppState& st);

// The same, from the page `source` (a newer copy of the page).
std::optional<PageComparison> rebuildPageFrom(AppState& st, const std::filesystem::path& source);

// Keeps the fetched page as wexel.bak, gives the rebuilt page the page's
// name and uploads it when it changed. A failed upload sets uploadFailed
// and keeps the edit (keepFailedUpload).
void installRebuiltPage(AppState& st, PageComparison comparison);

// Stores the fields present in the current profile and shows them.
void reportFieldsPresent(AppState& st);
