// The tags of the whole-page edit: the technical person marks new fields
// with "<wexel>" and "</wexel>", which become field markers with the next
// free letters before the page goes up.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "page/page_lines.h"

// The character code of the letter the next new field gets: one above the
// highest marker character in any line of the page, "A" when there is none.
int nextFieldLetter(const std::vector<std::string>& page);

// The page with every tag pair turned into the markers of consecutive
// letters from `firstLetter`. The text before a start tag stays before its
// marker; text after it goes on a line of its own, the field's first line.
// The text before an end tag stays before its marker, text after it stays
// behind the marker. A start and an end tag on one line: the text between
// them becomes the field's one line.
PageLines convertTags(const PageLines& page, int firstLetter);

// The same for the page file `page`, written into `rewritten`, the new
// fields getting the letters after the highest marker in the page. False
// when either file cannot be read or written.
bool convertTagsInFile(const std::filesystem::path& page, const std::filesystem::path& rewritten);
