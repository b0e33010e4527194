#include "help/help_menu.h"

#include "core/app_state.h"
#include "help/help_pages.h"
#include "help/help_texts.h"
#include "screen/form.h"
#include "screen/message_area.h"
#include "screen/text_screen.h"
#include "settings/profile_store.h"

namespace {

constexpr int kFirstEntryRow = 7;
constexpr int kLastEntryRow = 17;

// Repaints columns 3 to 70 of the row in the given colours; the text comes
// back from the screen itself.
void paintEntry(AppState& state, Color foreground, Color background)
{
    TextScreen& screen = *state.screen;
    screen.moveCursor(state.helpRow, 3);
    screen.setColors(foreground, background);
    for (state.loopIndex = 3; state.loopIndex <= 70; ++state.loopIndex) {
        const char ch = static_cast<char>(screen.charAt(state.helpRow, state.loopIndex));
        screen.write(std::string_view(&ch, 1));
    }
}

void openPage(AppState& state)
{
    switch (state.helpRow) {
    case 7: showHelpIntroduction(state); break;
    case 9: showHelpProfile(state); break;
    case 11: showHelpFetching(state); break;
    case 13: showHelpSwitching(state); break;
    case 15: showHelpEditor(state); break;
    default: showHelpSpecialCharacters(state); break;
    }
}

}  // namespace

void drawHelpIndex(AppState& state)
{
    TextScreen& screen = *state.screen;
    screen.moveCursor(3, 1);
    for (std::string_view row : kHelpIndexRows) {
        screen.write(row);
    }
    screen.write(kProgramLine);
}

void showHelp(AppState& state)
{
    TextScreen& screen = *state.screen;
    screen.setColors(state.colorHelpText, state.colorHelpBack);
    screen.clearScreen();
    screen.write(state.blankLine);
    screen.write(state.blankLine);
    drawHelpIndex(state);
    screen.write(state.blankLine);
    screen.write(state.blankLine);

    state.helpRow = kFirstEntryRow;
    bool stay = true;
    while (stay) {
        paintEntry(state, state.colorHelpBack, state.colorHelpText);
        waitKeyWithSiteLink(state);
        paintEntry(state, state.colorHelpText, state.colorHelpBack);

        // Enter opens the entry like Right.
        if (state.lineBuffer == Key::Enter) {
            state.lineBuffer = Key::Right;
        }
        if (state.lineBuffer == Key::Up) {
            state.helpRow -= 2;
            if (state.helpRow < kFirstEntryRow) {
                state.helpRow = kLastEntryRow;
            }
        } else if (state.lineBuffer == Key::Down) {
            state.helpRow += 2;
            if (state.helpRow > kLastEntryRow) {
                state.helpRow = kFirstEntryRow;
            }
        } else if (state.lineBuffer == Key::Right) {
            openPage(state);
        }
        // A page asks for the index again (kHelpIndexRequest) or leaves Escape.
        const std::string& key = state.lineBuffer;
        stay = key == Key::Up || key == Key::Down || key == Key::Right || key == kHelpIndexRequest;
    }

    drawForm(state);
    // The form leaves the message area alone: the help's row would stay there.
    blankMessageArea(state);
    countProfileLines(state);
    loadCurrentProfile(state);
    state.lineBuffer = "";
}
