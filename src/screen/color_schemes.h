// The six colour schemes of the window.
#pragma once

#include <optional>

#include "core/theme.h"

struct AppState;

// The colours of scheme `scheme`: 1..5 pick that scheme, anything above 5
// picks scheme 6; below 1 there is none.
std::optional<Theme> schemeTheme(int scheme);

// Sets `theme` from `colorScheme` as schemeTheme does; below 1 it stays.
void applyColorScheme(AppState& st);
