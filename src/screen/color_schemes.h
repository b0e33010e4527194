// The colour schemes of the window: six of colour, and high contrast.
#pragma once

#include <optional>

#include "core/theme.h"
#include "platform/desktop_contrast.h"

struct AppState;

// "hoog contrast": black, white and yellow, the focus marked by shape too.
inline constexpr int kHighContrastScheme = 7;

// The colours of scheme `scheme`: 1..6 and 7 (high contrast) pick that
// scheme, anything above 7 picks scheme 6 as it always did; below 1 there is
// none.
std::optional<Theme> schemeTheme(int scheme);

// The high-contrast scheme in the colours of the system's own high-contrast
// mode (Windows): the person chose those for every program.
Theme systemContrastTheme(const SystemContrastColors& colors);

// The scheme the window shows: high contrast while the desktop asks for it
// and the person chose none since, else colorScheme.
int shownColorScheme(const AppState& st);

// Sets `theme` from the shown scheme as schemeTheme does; below 1 it stays.
// High contrast takes the system's own colours where the system gave them.
void applyColorScheme(AppState& st);
