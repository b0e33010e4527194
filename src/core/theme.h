// The colours of the window, set from the colour scheme (0xRRGGBB each).
#pragma once

#include <cstdint>
#include <optional>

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
    // High contrast: the focus is marked by a shape as well (a bar under
    // the cursor cell, a pointer before the chosen help entry), not by
    // colour alone.
    bool focusByShape = false;
};

// High contrast as the desktop asks for it, read when the window opens.
struct DesktopContrast {
    bool asked = false;  // the desktop's settings ask for high contrast
    // Asked, and the person chose no scheme since: the window shows the
    // high-contrast scheme while colorScheme keeps the settings file's number.
    bool shown = false;
    // Windows: the system's own high-contrast colours, which that scheme
    // then takes.
    std::optional<Theme> systemColors;
};
