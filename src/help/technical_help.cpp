/*
 * Paints the technical help row by row, waits for a key while the site link stays clickable, then
 * puts the form back.
 */
#include "core/app_state.h"
#include "help/help_pages.h"
#include "help/help_texts.h"
#include "screen/form.h"
#include "screen/message_area.h"
#include "screen/text_screen.h"

void showTechnicalHelp(AppState& state)
{
    HelpScreen help{*state.screen, state.theme, state.tempFolder, {}};
    TextScreen& screen = help.screen;
    screen.setColors(state.theme.helpText, state.theme.helpBack);
    screen.clearScreen();
    screen.write(kBlankHelpRow);
    screen.write(kBlankHelpRow);
    // A blank row goes between the texts but not before the first: after the two blank rows above,
    // text i lands on row 3 + 2 * i.
    for (size_t i = 0; i < kTechnicalText.size(); ++i) {
        if (i > 0) {
            screen.write(kBlankHelpRow);
        }
        screen.write(kTechnicalText[i]);
    }
    screen.write(kBlankHelpRow);
    screen.write(kBlankHelpRow);
    screen.write(kProgramLine);
    screen.write(kBlankHelpRow);
    screen.write(kBlankHelpRow);

    waitKeyWithSiteLink(help);

    drawForm(state);
    // The form leaves the message area alone: the help's text would stay there.
    blankMessageArea(state);
}
