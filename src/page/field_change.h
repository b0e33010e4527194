// What another person made of a field since the page an edit was made on.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Nothing when field `fieldId` reads the same in `base` and `current`.
// Else the other change, as the person knows it: the first line of the
// field's text (as the editor shows it, in UTF-8, blanks trimmed) that is
// not as it was; "" when the field lost its lines. A `base` that cannot be
// read counts as changed, with the field's first line.
std::optional<std::string> otherFieldChange(const std::filesystem::path& base,
                                            const std::filesystem::path& current,
                                            const std::string& fieldId);
