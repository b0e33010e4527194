// Clickable links on the help screens: texts in the link colour with a pixel
// rectangle each, served while a screen polls for a key.
#pragma once

#include <string_view>

struct AppState;

// Pixel bounds, all exclusive: a point counts only strictly inside.
struct LinkArea {
    int left;
    int right;
    int top;
    int bottom;
};

inline constexpr LinkArea kMakerSiteArea{413, 544, 303, 321};
inline constexpr LinkArea kCodeListArea{269, 538, 159, 176};
inline constexpr LinkArea kCodesDocumentArea{71, 108, 253, 273};

// One poll of a help screen: the key into `lineBuffer`, a 3 ms pause, the
// mouse into `mouseX`, `mouseY`, `mouseButtons`. Returns true when the left
// button alone went down since the previous poll, so that holding it down
// opens a link once and not again at every poll.
bool pollHelpInput(AppState& state);

// True when the pointer of the last poll lies inside the area.
bool pointerIn(const AppState& state, LinkArea area);

// Opens a web address or a document with the desktop's program for it, and
// returns at once: the help keeps answering keys while that program runs.
void openLink(std::string_view target);
