#include "control/main_loop.h"

#include "control/cycle_questions.h"
#include "core/app_state.h"
#include "cycle/cycle.h"
#include "cycle/version_restore.h"
#include "dialogs/form_keys.h"
#include "dialogs/preview_switch.h"
#include "dialogs/profile_view.h"
#include "screen/color_schemes.h"
#include "screen/message_area.h"
#include "screen/text_screen.h"

namespace {

// The outcome is in the message area, maybe behind the editor's window:
// the window comes to the front to show it.
void cycleEnded(AppState& st)
{
    st.screen->requestFront();
}

}  // namespace

void runWindowMode(AppState& st)
{
    MessageAreaProgress progress(st);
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
            st.wholeDocumentMode = command == FormCommand::FetchWholePage;
            showCurrentProfile(st);
            st.previewBeforeSending =
                readPagePreview(pagePreviewsFile(st.appDataFolder), previewKeyOf(st)).on;
            runCycle(st, progress, windowQuestions(st));
            cycleEnded(st);
            break;
        case FormCommand::Restore:
            showCurrentProfile(st);
            st.previewBeforeSending = false;  // a version put back was seen before
            restorePreviousVersion(st, progress, windowQuestions(st));
            cycleEnded(st);
            break;
        case FormCommand::Quit: return;
        }
    }
}
