// The whole-page cycle: the technical person edits the whole page and marks
// new fields with tags, which become field markers before the page goes up.
#pragma once

class CycleRun;

// The fetch, the editor on the whole page (an empty page too), the tags
// made markers, the page uploaded when it differs from the fetched one.
// Never uploads when the fetch left no page, nor an empty result.
void wholePageCycle(CycleRun& run);
