// Whether the desktop asks for high contrast: on Windows the system's
// high-contrast mode (SPI_GETHIGHCONTRAST) with its colours; on Linux
// GNOME's high-contrast setting, else the desktop portal's contrast value.
// A desktop that cannot be asked (no gsettings, no portal) asks for nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The system's colours of its high-contrast mode, 0xRRGGBB each.
struct SystemContrastColors {
    uint32_t window = 0;  // background of windows
    uint32_t windowText = 0;
    uint32_t highlight = 0;  // background of what is selected
    uint32_t highlightText = 0;
    uint32_t link = 0;
};

struct DesktopContrastReading {
    bool asked = false;
    std::optional<SystemContrastColors> colors;  // Windows only
};

DesktopContrastReading readDesktopContrast();

// The answers of the Linux desktop's programs: gsettings prints "true" for
// GNOME's high-contrast setting; the portal's contrast value is 1 for high
// contrast, printed by gdbus as "(<<uint32 1>>,)".
bool gsettingsSaysHighContrast(std::string_view output);
bool portalSaysHighContrast(std::string_view output);
