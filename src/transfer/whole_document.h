// The whole-document cycle: the technical person edits the whole page and
// marks new fields with "<wexel>" and "</wexel>", which become field markers
// with the next free letters before the page goes up.
#pragma once

#include <string>
#include <vector>

#include "transfer/page_lines.h"

struct AppState;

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

// After the fetch: the editor on the whole page (an empty page too), the
// tags made markers, the page uploaded when it differs from the fetched one.
// Never uploads when the fetch left no page, nor an empty result.
void wholeDocumentCycle(AppState& st);
