#include "screen/question_box.h"

#include "core/app_state.h"
#include "screen/form.h"
#include "screen/text_screen.h"

namespace {

constexpr Color kShadowText = 0x000000;
constexpr Color kShadowBack = 0x000008;

// Writes a cell's own character back in the current colours.
void repaintCell(TextScreen& screen, int row, int column)
{
    const char ch = static_cast<char>(screen.charAt(row, column));
    screen.moveCursor(row, column);
    screen.write(std::string_view(&ch, 1));
}

}  // namespace

// Rows 8 to 12, columns 20 to 53, with a shadow one cell down and right.
void drawQuestionBox(AppState& state, std::string_view question)
{
    TextScreen& screen = *state.screen;
    screen.setColors(state.colorFormBack, state.colorFormText);
    const std::string blanks(34, ' ');
    for (int row = 8; row <= 12; ++row) {
        screen.moveCursor(row, 20);
        screen.writeLine(row == 10 ? question : std::string_view(blanks));
    }
    screen.setColors(kShadowText, kShadowBack);
    for (int column = 21; column <= 54; ++column)
        repaintCell(screen, 13, column);
    for (int row = 10; row <= 12; ++row)
        repaintCell(screen, row, 54);
    screen.setColors(0x000000, 0x000000);
    screen.moveCursor(9, 54);
    screen.writeLine(" ");
}

std::string waitForAnswer(AppState& state)
{
    TextScreen& screen = *state.screen;
    std::string key;
    while ((key = screen.pollKey()).empty())
        screen.pause(3);
    return key;
}

// Takes the box and its shadow away and puts back what they covered.
void removeQuestionBox(AppState& state)
{
    TextScreen& screen = *state.screen;
    const std::string blanks(35, ' ');
    for (int row = 8; row <= 13; ++row) {
        screen.moveCursor(row, 20);
        screen.writeLine(blanks);
    }
    screen.moveCursor(11, 22);
    screen.writeLine(state.lineBuffer2);
    screen.setColors(state.colorFieldText, state.colorFieldBack);
    screen.moveCursor(9, 21);
    screen.writeLine(blanks);
    screen.moveCursor(9, 21);
    // The page-file box holds 48 characters; a longer name would run on
    // into the rows below.
    screen.writeLine(std::string_view(state.pageFile).substr(0, 48));
}

void redrawCoveredFrames(AppState& state)
{
    // The password, page-file and field-letter boxes lie under it.
    drawBoxFrames(state, kPasswordBox, kFieldLetterBox);
}

bool askYesNo(AppState& state, std::string_view question)
{
    TextScreen& screen = *state.screen;
    state.lineBuffer2.clear();
    for (int column = 22; column <= 70; ++column)
        state.lineBuffer2 += static_cast<char>(screen.charAt(11, column));
    drawQuestionBox(state, question);
    screen.setColors(state.colorFormText, state.colorFormBack);
    const std::string answer = waitForAnswer(state);
    removeQuestionBox(state);
    redrawCoveredFrames(state);
    return answer == "j" || answer == "J";
}
