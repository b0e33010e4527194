#include "help/help_pages.h"

#include <string>

#include "core/app_state.h"
#include "help/codes_document.h"
#include "help/help_menu.h"
#include "help/help_texts.h"
#include "help/links.h"
#include "screen/text_screen.h"

namespace {

// Rows 3 to 17: the page's lines with blank rows between them. Rows 18 to
// 22 are left alone, so the program line of the index stays on row 20.
void drawPageText(AppState& state, const HelpPageText& lines)
{
    TextScreen& screen = *state.screen;
    screen.setColors(state.colorHelpText, state.colorHelpBack);
    screen.moveCursor(3, 1);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            screen.write(state.blankLine);
        }
        screen.write(lines[i]);
    }
}

// Any key but Escape asks the menu for the index again.
void closePage(AppState& state)
{
    if (state.lineBuffer != Key::Escape) {
        state.lineBuffer = kHelpIndexRequest;
    }
    drawHelpIndex(state);
}

void showPlainPage(AppState& state, const HelpPageText& lines)
{
    drawPageText(state, lines);
    waitKeyWithSiteLink(state);
    closePage(state);
}

// Writes a link's text in the link colour; the background stays.
void showLinkText(AppState& state, int row, int column, std::string_view text)
{
    TextScreen& screen = *state.screen;
    screen.moveCursor(row, column);
    screen.setForeground(state.colorHelpLink);
    screen.write(text);
}

void showMakerLink(AppState& state)
{
    TextScreen& screen = *state.screen;
    screen.moveCursor(20, 53);
    screen.setColors(state.colorHelpLink, state.colorHelpBack);
    screen.write(kMakerAddress);
}

}  // namespace

void waitKeyWithSiteLink(AppState& state)
{
    do {
        const bool pressed = pollHelpInput(state);
        showMakerLink(state);
        if (pressed && pointerIn(state, kMakerSiteArea)) {
            openLink(kMakerAddress);
        }
        state.screen->setForeground(state.colorHelpText);
    } while (state.lineBuffer.empty());
}

void showHelpIntroduction(AppState& state)
{
    showPlainPage(state, kIntroductionText);
}

void showHelpProfile(AppState& state)
{
    showPlainPage(state, kProfileText);
}

void showHelpFetching(AppState& state)
{
    showPlainPage(state, kFetchingText);
}

void showHelpSwitching(AppState& state)
{
    showPlainPage(state, kSwitchingText);
}

void showHelpEditor(AppState& state)
{
    showPlainPage(state, kEditorText);
}

void showHelpSpecialCharacters(AppState& state)
{
    drawPageText(state, kSpecialCharactersText);
    do {
        const bool pressed = pollHelpInput(state);
        showLinkText(state, 11, 35, kCodeListAddress);
        if (pressed && pointerIn(state, kCodeListArea)) {
            openLink(kCodeListAddress);
        }
        showLinkText(state, 17, 10, "hier");
        if (pressed && pointerIn(state, kCodesDocumentArea)) {
            openCodesDocument(state);
        }
        showMakerLink(state);
        if (pressed && pointerIn(state, kMakerSiteArea)) {
            openLink(kMakerAddress);
        }
        state.screen->setForeground(state.colorHelpText);
    } while (state.lineBuffer.empty());
    closePage(state);
}
