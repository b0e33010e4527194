#include "control/main_loop.h"

#include "control/cycle_questions.h"
#include "core/app_state.h"
#include "control/cycle_call.h"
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

// The profile's preview switch, as the form's F3 left it.
bool previewChosen(const AppState& st)
{
    return readPagePreview(pagePreviewsFile(st.appDataFolder), previewKeyOf(st)).on;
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
            showCurrentProfile(st);
            st.previewBeforeSending = previewChosen(st);
            runCycleFor(st, CycleMode::Field, progress, windowQuestions(st));
            cycleEnded(st);
            break;
        case FormCommand::FetchWholePage:
            showCurrentProfile(st);
            st.previewBeforeSending = previewChosen(st);
            runCycleFor(st, CycleMode::WholePage, progress, windowQuestions(st));
            cycleEnded(st);
            break;
        case FormCommand::Restore:
            showCurrentProfile(st);
            runCycleFor(st, CycleMode::RestorePrevious, progress, windowQuestions(st));
            cycleEnded(st);
            break;
        case FormCommand::Quit: return;
        }
    }
}
