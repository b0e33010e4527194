// The six colour schemes of the window.
#pragma once

struct AppState;

// Sets the eleven colour fields from `colorScheme`: 1..5 pick that scheme,
// anything above 5 picks scheme 6, and below 1 leaves the fields as they are.
void applyColorScheme(AppState& st);
