#include "dialogs/color_switch.h"

#include "core/app_state.h"
#include "core/line_io.h"
#include "dialogs/profile_view.h"
#include "screen/color_schemes.h"
#include "screen/form.h"
#include "settings/contrast_choice.h"
#include "settings/profile_store.h"
#include "settings/scheme_number.h"
#include "settings/settings_file.h"

void nextColorScheme(AppState& state)
{
    // From the scheme in view: high contrast the desktop asked for goes on
    // to the first scheme, and the person's choice then holds.
    state.colorScheme = followingColorScheme(shownColorScheme(state));
    state.desktopContrast.shown = false;
    if (state.desktopContrast.asked && !schemeChosenUnderContrast(state.appDataFolder)) {
        // Not remembered: the next start shows high contrast again, which
        // is what the desktop asks for.
        (void)rememberSchemeChosenUnderContrast(state.appDataFolder);
    }
    // A file that cannot be rewritten keeps its number; the new colours
    // still hold for this run.
    rewriteSettings(state, [&](LineReader& in, LineWriter& out) {
        return replaceSchemeNumber(in, out, state.colorScheme);
    });
    applyColorScheme(state);
    drawForm(state);
    countProfileLines(state);
    showCurrentProfile(state);
}
