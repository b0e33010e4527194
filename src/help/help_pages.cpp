/*
 * Draws the topic pages of the help over the index and waits on each for a key. A page function
 * picks its text, writes it, and then polls keyboard and pointer in a loop that repaints the links
 * on every pass until a key comes. Before it returns, the index is drawn again, and the result
 * tells the menu whether to go on. The page with extra links runs a loop of its own, since the
 * shared wait serves only the maker's link.
 */
#include "help/help_pages.h"

#include <string>

#include "help/codes_document.h"
#include "help/help_menu.h"
#include "help/help_texts.h"
#include "help/links.h"

namespace {

// Rows 3 to 17: the page's lines with blank rows between them; rows 18 and
// 19 blank over the index's last entry. Rows 20 to 22 are left alone, so the
// program line of the index stays on row 20.
void drawPageText(HelpScreen& help, const HelpPageText& lines)
{
    TextScreen& screen = help.screen;
    screen.setColors(help.theme.helpText, help.theme.helpBack);
    screen.moveCursor(3, 1);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            screen.write(kBlankHelpRow);
        }
        // Nothing moves the cursor between these writes: each full-width row runs on into the
        // next. So lines[i] lands on row 3 + 2 * i: lines[4] on row 11, lines[7] on row 17.
        screen.write(lines[i]);
    }
    screen.write(kBlankHelpRow);
    screen.write(kBlankHelpRow);
}

// Any key but Escape asks the menu for the index again.
PageEnd closePage(HelpScreen& help, const std::string& key)
{
    // Drawn whatever the key was, so the index is back after Escape too.
    drawHelpIndex(help.screen);
    return key == Key::Escape ? PageEnd::Escape : PageEnd::BackToIndex;
}

PageEnd showPlainPage(HelpScreen& help, const HelpPageText& lines)
{
    drawPageText(help, lines);
    const std::string key = waitKeyWithSiteLink(help);
    return closePage(help, key);
}

// Writes a link's text in the link colour; the background stays.
void showLinkText(HelpScreen& help, int row, int column, std::string_view text)
{
    help.screen.moveCursor(row, column);
    help.screen.setForeground(help.theme.helpLink);
    help.screen.write(text);
}

void showMakerLink(HelpScreen& help)
{
    help.screen.moveCursor(20, 53);
    help.screen.setColors(help.theme.helpLink, help.theme.helpBack);
    help.screen.write(kMakerAddress);
}

}  // namespace

std::string waitKeyWithSiteLink(HelpScreen& help)
{
    for (;;) {
        const HelpInput input = pollHelpInput(help.screen, help.pointer);
        // Painted before the key is tested, so the address gets its link colour even when a key
        // was already queued.
        showMakerLink(help);
        if (input.clicked && pointerIn(help.pointer, kMakerSiteArea)) {
            openLink(kMakerAddress);
        }
        help.screen.setForeground(help.theme.helpText);
        if (!input.key.empty())
            return input.key;
    }
}

PageEnd showHelpIntroduction(HelpScreen& help)
{
    return showPlainPage(help, kIntroductionText);
}

PageEnd showHelpProfile(HelpScreen& help)
{
    return showPlainPage(help, kProfileText);
}

PageEnd showHelpFetching(HelpScreen& help)
{
    return showPlainPage(help, kFetchingText);
}

PageEnd showHelpSwitching(HelpScreen& help)
{
    return showPlainPage(help, kSwitchingText);
}

PageEnd showHelpEditor(HelpScreen& help)
{
    return showPlainPage(help, kEditorText);
}

PageEnd showHelpKeys(HelpScreen& help)
{
    return showPlainPage(help, kKeysText);
}

PageEnd showHelpSpecialCharacters(HelpScreen& help)
{
    drawPageText(help, kSpecialCharactersText);
    for (;;) {
        const HelpInput input = pollHelpInput(help.screen, help.pointer);
        showLinkText(help, 11, 35, kCodeListAddress);
        // One poll serves all three links and the key, so a click that comes in together with a
        // key still opens its link before the page closes.
        if (input.clicked && pointerIn(help.pointer, kCodeListArea)) {
            openLink(kCodeListAddress);
        }
        showLinkText(help, 17, 10, "hier");
        if (input.clicked && pointerIn(help.pointer, kCodesDocumentArea)) {
            openCodesDocument(help.tempFolder);
        }
        showMakerLink(help);
        if (input.clicked && pointerIn(help.pointer, kMakerSiteArea)) {
            openLink(kMakerAddress);
        }
        help.screen.setForeground(help.theme.helpText);
        if (!input.key.empty())
            return closePage(help, input.key);
    }
}
