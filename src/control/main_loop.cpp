#include "control/main_loop.h"

#include <string>

#include "core/app_state.h"
#include "cycle/cycle.h"
#include "cycle/version_restore.h"
#include "dialogs/form_keys.h"
#include "screen/color_schemes.h"
#include "screen/message_area.h"
#include "screen/question_box.h"
#include "screen/text_screen.h"

void runWindowMode(AppState& st)
{
    MessageAreaProgress progress(st);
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
            runCycle(st, progress);
        if (commandWord == "restore")
            restorePreviousVersion(st, progress, [&st] { return askYesNo(st, kRestoreQuestion); });
        if (commandWord == Key::Escape)
            break;
    }
}
