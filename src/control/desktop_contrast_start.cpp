/*
 * Turns the desktop's reading into st.desktopContrast, with the remembered scheme choice deciding
 * whether high contrast is shown.
 */
#include "control/desktop_contrast_start.h"

#include "core/app_state.h"
#include "screen/color_schemes.h"
#include "settings/contrast_choice.h"

void followDesktopContrast(AppState& st, const DesktopContrastReading& reading)
{
    // Starts empty, so nothing of an earlier reading stays and systemColors is unset when no
    // colours came.
    st.desktopContrast = DesktopContrast{};
    if (!reading.asked) {
        // Left behind, it would only keep high contrast away once more.
        (void)forgetSchemeChosenUnderContrast(st.appDataFolder);
        return;
    }
    st.desktopContrast.asked = true;
    st.desktopContrast.shown = !schemeChosenUnderContrast(st.appDataFolder);
    if (reading.colors)
        st.desktopContrast.systemColors = systemContrastTheme(*reading.colors);
}
