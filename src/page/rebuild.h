// Putting the edited field back into the page. The rebuild reads the old
// field lines beside the new ones, so the same single pass tells whether
// the page changed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "page/page_lines.h"

enum class PageComparison { Unchanged, Changed };

// The page with the lines between the first start marker of `fieldId` and
// the end marker after it replaced by `fieldLines`. Every other line,
// marker lines included, keeps its bytes and its line end; the new lines
// take the line end of the start-marker line. Nothing when the page has no
// such start marker or no end marker after it.
std::optional<PageLines> rebuildPageLines(const PageLines& page, const std::string& fieldId,
                                          const std::vector<std::string>& fieldLines);

// The edited field: its letter, the normalised edit file and the indent the
// extraction found.
struct FieldEdit {
    std::string fieldId;
    std::filesystem::path editFile;
    std::string fieldIndent;
};

// Writes `page` with the edited field into `rebuiltFile` in one pass and
// tells whether it differs from `page`, line by line with line ends ignored
// (as comparePages). Nothing when it could not be built or written; the
// caller then leaves the page alone.
[[nodiscard]] std::optional<PageComparison> rebuildPage(const std::filesystem::path& page,
                                                        const FieldEdit& edit,
                                                        const std::filesystem::path& rebuiltFile);

// Compares two pages line by line, line ends ignored. A file that cannot be
// read counts as changed.
PageComparison comparePages(const std::filesystem::path& a, const std::filesystem::path& b);
