#include "control/main_loop.h"

#include "core/app_state.h"
#include "control/cycle.h"
#include "control/version_restore.h"
#include "screen/color_schemes.h"
#include "dialogs/form_keys.h"
#include "screen/message_area.h"

void runWindowMode(AppState& st)
{
    applyColorScheme(st);
    blankMessageArea(st);
    // Kept across forms: a deletion that found no profile asks for the
    // form to be built anew once, and what that form returns counts.
    bool freshFormWanted = false;
    for (;;) {
        FormCommand command = runForm(st, freshFormWanted);
        if (freshFormWanted) {
            freshFormWanted = false;
            command = runForm(st, freshFormWanted);
        }
        switch (command) {
        case FormCommand::Fetch:
        case FormCommand::FetchWholePage:
            st.wholeDocumentMode = command == FormCommand::FetchWholePage ? 1 : 0;
            runCycle(st);
            break;
        case FormCommand::Restore: restorePreviousVersion(st); break;
        case FormCommand::Quit: return;
        }
    }
}
