// Clickable links on the help screens: texts in the link colour with a pixel
// rectangle each, served while a screen polls for a key.
#pragma once

#include <string>
#include <string_view>

#include "screen/text_screen.h"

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

// What one poll of a help screen found.
struct HelpInput {
    std::string key;  // "" when none came
    bool clicked;     // the left button alone went down since the previous poll
};

// One poll: the key, a 3 ms pause, the mouse into `pointer`. A click counts
// against the pointer of the previous poll, so that holding the button down
// opens a link once and not again at every poll.
HelpInput pollHelpInput(TextScreen& screen, MouseState& pointer);

// True when the pointer lies inside the area.
bool pointerIn(const MouseState& pointer, LinkArea area);

// Opens a web address or a document with the desktop's program for it, and
// returns at once: the help keeps answering keys while that program runs.
void openLink(std::string_view target);
