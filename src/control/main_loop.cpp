#include "control/main_loop.h"

#include <string>

#include "core/app_state.h"
#include "control/cycle.h"
#include "control/version_restore.h"
#include "screen/color_schemes.h"
#include "dialogs/form_keys.h"
#include "screen/message_area.h"
#include "screen/text_screen.h"

void runWindowMode(AppState& st)
{
    applyColorScheme(st);
    blankMessageArea(st);
    for (;;) {
        runForm(st);
        // The profile deletion asks for a fresh form when the store has
        // become empty; that is no request to leave. The fresh form runs
        // once: what it returns counts, even when it asks again.
        if (st.formRebuild == -1) {
            st.formRebuild = 0;
            runForm(st);
        }
        const std::string commandWord = st.lineBuffer;
        if (commandWord == "get")
            runCycle(st);
        if (commandWord == "restore")
            restorePreviousVersion(st);
        if (commandWord == Key::Escape)
            break;
    }
}
