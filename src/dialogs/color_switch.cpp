#include "dialogs/color_switch.h"

#include "core/app_state.h"
#include "screen/color_schemes.h"
#include "screen/form.h"
#include "core/line_io.h"
#include "settings/profile_store.h"
#include "settings/settings_file.h"
#include "settings/scheme_number.h"

void nextColorScheme(AppState& state)
{
    state.colorScheme = followingColorScheme(state.colorScheme);
    // A file that cannot be rewritten keeps its number; the new colours
    // still hold for this run.
    rewriteSettings(state, [&](LineReader& in, LineWriter& out) {
        return replaceSchemeNumber(in, out, state.colorScheme);
    });
    applyColorScheme(state);
    drawForm(state);
    countProfileLines(state);
    loadCurrentProfile(state);
    // No key is pending after the switch.
    state.lineBuffer = "";
}
