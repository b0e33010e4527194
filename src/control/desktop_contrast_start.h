// High contrast at the start of window mode: the desktop asks for it, and
// the person chose no colour scheme since.
#pragma once

#include "platform/desktop_contrast.h"

struct AppState;

// Sets st.desktopContrast from what the desktop said. While the desktop does
// not ask, an earlier choice is forgotten: the next time it asks, high
// contrast comes first again.
void followDesktopContrast(AppState& st, const DesktopContrastReading& reading);
