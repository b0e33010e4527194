#include "screen/form.h"

#include <string>

#include "core/app_state.h"
#include "core/form_layout.h"
#include "screen/text_screen.h"

namespace {

// The text of each row but 11, exactly 72 characters; rows not listed are
// blank.
std::string rowText(int row)
{
    switch (row) {
    case 3: return "        FTP-server:                                                     ";
    case 5: return "    Gebruikersnaam:                                                     ";
    case 7: return "        Wachtwoord:                                                     ";
    case 9: return "          Filenaam:                                                     ";
    case 14: return "    Een 'tekstveld' ophalen met de Home toets. Aanpassen en opslaan.    ";
    case 16: return "    Elk profiel wordt bewaard, en bladeren gaat met PageUp/PageDown.    ";
    case 18: return "    Een profiel kan gewist worden met Delete. Nieuw profiel: vul in.    ";
    case kFooterRow: return "    " + std::string(kFooterKeys) + "   ";
    default: return std::string(72, ' ');
    }
}

const char* const kFieldLabel = "              Veld:     ";  // row 11, columns 1..24
constexpr int kAfterMessageColumn = 69;                      // row 11, columns 69..72

// One box frame: T is the pixel line above the box, B the one below it and
// R the pixel column right of it.
struct BoxFrame {
    float top, bottom, right;
};

constexpr BoxFrame kFrames[] = {
    {31, 48, 544},    // server, row 3
    {63, 80, 544},    // user name, row 5
    {95, 112, 544},   // password, row 7
    {127, 144, 544},  // page file, row 9
    {159, 176, 168},  // field letter, row 11
};

constexpr float kLeftEdge = 158;
constexpr float kInnerLeftEdge = 159;

// Dark top and left edges, light right and bottom edges, and one pixel of
// box colour that widens the light area to the left. Lines go last: any
// later write into a cell would paint over them.
void drawFrame(AppState& st, const BoxFrame& f)
{
    TextScreen& screen = *st.screen;
    screen.drawLine(kLeftEdge, f.top, f.right, f.top, st.theme.bevelDark);
    screen.drawLine(kLeftEdge, f.top, kLeftEdge, f.bottom, st.theme.bevelDark);
    screen.drawLine(f.right, f.top + 1, f.right, f.bottom, st.theme.bevelLight);
    screen.drawLine(kInnerLeftEdge, f.bottom, f.right, f.bottom, st.theme.bevelLight);
    screen.drawLine(kInnerLeftEdge, f.top + 1, kInnerLeftEdge, f.bottom - 1, st.theme.fieldBack);
}

}  // namespace

void drawForm(AppState& st)
{
    TextScreen& screen = *st.screen;
    screen.moveCursor(1, 1);
    screen.setColors(st.theme.formText, st.theme.formBack);

    // The rows run on from one to the next without line ends; the last one
    // ends in the bottom-right cell, which does not scroll.
    for (int row = 1; row <= kScreenRows; ++row) {
        if (row != 11) {
            screen.write(rowText(row));
            continue;
        }
        screen.write(kFieldLabel);
        screen.moveCursor(0, kAfterMessageColumn);
        screen.write("    ");
    }

    screen.setColors(st.theme.fieldText, st.theme.fieldBack);
    for (int row : {3, 5, 7, 9}) {
        screen.moveCursor(row, 21);
        screen.writeLine(std::string(48, ' '));
    }
    screen.moveCursor(11, 21);
    screen.writeLine(" ");

    drawBoxFrames(st, kServerBox, kFieldLetterBox);
}

void drawBoxFrames(AppState& st, int first, int last)
{
    for (int box = first; box <= last; ++box)
        drawFrame(st, kFrames[box]);
}
