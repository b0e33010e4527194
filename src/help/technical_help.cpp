#include "core/app_state.h"
#include "help/help_pages.h"
#include "help/help_texts.h"
#include "screen/form.h"
#include "screen/message_area.h"
#include "screen/text_screen.h"
#include "settings/profile_store.h"

void showTechnicalHelp(AppState& state)
{
    TextScreen& screen = *state.screen;
    screen.setColors(state.colorHelpText, state.colorHelpBack);
    screen.clearScreen();
    screen.write(state.blankLine);
    screen.write(state.blankLine);
    for (size_t i = 0; i < kTechnicalText.size(); ++i) {
        if (i > 0) {
            screen.write(state.blankLine);
        }
        screen.write(kTechnicalText[i]);
    }
    screen.write(state.blankLine);
    screen.write(state.blankLine);
    screen.write(kProgramLine);
    screen.write(state.blankLine);
    screen.write(state.blankLine);

    waitKeyWithSiteLink(state);

    drawForm(state);
    // The form leaves the message area alone: the help's text would stay there.
    blankMessageArea(state);
    countProfileLines(state);
    loadCurrentProfile(state);
}
