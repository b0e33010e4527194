// Edited lines back into page lines: a line end in the edit file is no line
// break on the page, an empty line is one "<br>", each further empty line
// one more.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The page lines for the normalised edit lines (whose last line is empty).
// A blank line is one that is empty or equal to `fieldIndent`.
std::vector<std::string> convertEditedLines(const std::vector<std::string>& editLines,
                                            const std::string& fieldIndent);

// The same, handing each page line to `take` as soon as it is known, so a
// large field never sits in memory whole.
void forEachConvertedLine(const std::filesystem::path& editFile, const std::string& fieldIndent,
                          const std::function<void(const std::string&)>& take);

// Rewrites the edit file, through `buffer`, so that its last line is empty
// and every line ends with the platform's line end. False when it could not.
bool normaliseEditFile(const std::filesystem::path& editFile, const std::filesystem::path& buffer);
