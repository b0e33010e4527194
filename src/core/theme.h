// The colours of the window, set from the colour scheme (0xRRGGBB each).
#pragma once

#include <cstdint>

struct Theme {
    uint32_t formBack = 0;    // the form's background
    uint32_t formText = 0;    // the form's labels and messages
    uint32_t fieldBack = 0;   // inside the input boxes
    uint32_t fieldText = 0;   // the boxes' text
    uint32_t bevelDark = 0;   // top and left edges of a sunken box
    uint32_t bevelLight = 0;  // right and bottom edges of a sunken box
    uint32_t caretBack = 0;   // the cursor cell of an input box
    uint32_t caretText = 0;
    uint32_t helpBack = 0;  // the help screens
    uint32_t helpText = 0;
    uint32_t helpLink = 0;  // links on the help screens
};
