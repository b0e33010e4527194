#include "help/help_menu.h"

#include <string>

#include "core/app_state.h"
#include "help/help_pages.h"
#include "help/help_texts.h"
#include "screen/form.h"
#include "screen/key_names.h"
#include "screen/message_area.h"
#include "screen/text_screen.h"

namespace {

constexpr int kFirstEntryRow = 7;
constexpr int kLastEntryRow = 19;
constexpr int kEntryRowStep = 2;

// Repaints columns 3 to 70 of the row in the given colours; the text comes
// back from the screen itself. In high contrast the chosen entry also gets a
// pointer in column 3: the focus shown by shape, not by colour alone.
void paintEntry(TextScreen& screen, const Theme& theme, int row, bool chosen)
{
    screen.moveCursor(row, 3);
    if (chosen)
        screen.setColors(theme.helpBack, theme.helpText);
    else
        screen.setColors(theme.helpText, theme.helpBack);
    screen.write(chosen && theme.focusByShape ? "\x10" : " ");
    for (int column = 4; column <= 70; ++column) {
        const char ch = static_cast<char>(screen.charAt(row, column));
        screen.write(std::string_view(&ch, 1));
    }
}

PageEnd openPage(HelpScreen& help, int row)
{
    switch (row) {
    case 7: return showHelpIntroduction(help);
    case 9: return showHelpProfile(help);
    case 11: return showHelpFetching(help);
    case 13: return showHelpSwitching(help);
    case 15: return showHelpEditor(help);
    case 17: return showHelpSpecialCharacters(help);
    default: return showHelpKeys(help);
    }
}

}  // namespace

void drawHelpIndex(TextScreen& screen)
{
    screen.moveCursor(3, 1);
    for (std::string_view row : kHelpIndexRows) {
        screen.write(row);
    }
    screen.write(kProgramLine);
}

int runHelpIndex(HelpScreen& help)
{
    TextScreen& screen = help.screen;
    const Theme& theme = help.theme;
    screen.setColors(theme.helpText, theme.helpBack);
    screen.clearScreen();
    screen.write(kBlankHelpRow);
    screen.write(kBlankHelpRow);
    drawHelpIndex(screen);
    screen.write(kBlankHelpRow);
    screen.write(kBlankHelpRow);

    int row = kFirstEntryRow;
    bool stay = true;
    while (stay) {
        paintEntry(screen, theme, row, true);
        const std::string key = waitKeyWithSiteLink(help);
        paintEntry(screen, theme, row, false);

        switch (keyName(key)) {
        case KeyName::Up: row = row == kFirstEntryRow ? kLastEntryRow : row - kEntryRowStep; break;
        case KeyName::Down:
            row = row == kLastEntryRow ? kFirstEntryRow : row + kEntryRowStep;
            break;
        // Enter opens the entry like Right; a page asks for the index again
        // or ends the help with Escape.
        case KeyName::Enter:
        case KeyName::Right: stay = openPage(help, row) == PageEnd::BackToIndex; break;
        default: stay = false; break;
        }
    }
    return row;
}

void showHelp(AppState& state)
{
    HelpScreen help{*state.screen, state.theme, state.tempFolder, {}};
    runHelpIndex(help);
    drawForm(state);
    // The form leaves the message area alone: the help's row would stay there.
    blankMessageArea(state);
}
