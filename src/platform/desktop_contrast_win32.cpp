/*
 * Reads the high-contrast switch from Windows and, only when it is on, the system colours that go
 * with it.
 */
#include <windows.h>

#include "platform/desktop_contrast.h"

namespace {

uint32_t systemColor(int index)
{
    // COLORREF keeps red in the lowest byte, so the parts are reordered: 0x000000FF becomes
    // 0xFF0000.
    const COLORREF color = GetSysColor(index);
    return (static_cast<uint32_t>(GetRValue(color)) << 16) |
           (static_cast<uint32_t>(GetGValue(color)) << 8) | GetBValue(color);
}

}  // namespace

DesktopContrastReading readDesktopContrast()
{
    DesktopContrastReading reading;
    HIGHCONTRASTW contrast{};
    // Windows requires the structure's size to be set before the call.
    contrast.cbSize = sizeof contrast;
    if (!SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) ||
        (contrast.dwFlags & HCF_HIGHCONTRASTON) == 0)
        return reading;
    reading.asked = true;
    reading.colors = SystemContrastColors{
        systemColor(COLOR_WINDOW), systemColor(COLOR_WINDOWTEXT), systemColor(COLOR_HIGHLIGHT),
        systemColor(COLOR_HIGHLIGHTTEXT), systemColor(COLOR_HOTLIGHT)};
    return reading;
}
