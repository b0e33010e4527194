/*
 * Draws a five-row question box over the form, waits for a key and puts the covered parts back.
 * Both askYesNo forms and askForKey go through askWithRows and differ only in the rows they give
 * and the keys they accept. The message row is saved from the screen before drawing, the page file
 * comes from the current profile, and the frames are drawn again last.
 */
#include "dialogs/question_box.h"

#include <string>

#include "core/app_state.h"
#include "core/form_layout.h"
#include "screen/form.h"
#include "screen/key_wait.h"
#include "screen/text_screen.h"

namespace {

constexpr Color kShadowText = 0x000000;
constexpr Color kShadowBack = 0x000008;

// What the box covers of the message row and puts back: columns 22 to 70.
constexpr int kSavedFirstColumn = 22;
constexpr int kSavedLastColumn = 70;

// Writes a cell's own character back in the current colours.
void repaintCell(TextScreen& screen, int row, int column)
{
    // Reading the character first means only the colours change, so the form's text stays readable
    // in the shadow.
    const char ch = static_cast<char>(screen.charAt(row, column));
    screen.moveCursor(row, column);
    screen.write(std::string_view(&ch, 1));
}

std::string savedMessageRow(const TextScreen& screen)
{
    std::string cells;
    for (int column = kSavedFirstColumn; column <= kSavedLastColumn; ++column)
        cells += static_cast<char>(screen.charAt(kMessageRow, column));
    return cells;
}

constexpr int kBoxWidth = 34;

QuestionRows rowsOf(std::string_view question)
{
    return {"", "", std::string(question), "", ""};
}

// Rows 8 to 12, columns 20 to 53, with a shadow one cell down and right.
void drawQuestionBox(TextScreen& screen, const Theme& theme, const QuestionRows& rows)
{
    screen.setColors(theme.formBack, theme.formText);
    for (int row = 8; row <= 12; ++row) {
        // Rows 8 to 12 take entries 0 to 4. Cutting and then filling gives exactly 34 cells, so an
        // empty entry still covers the form.
        std::string text = rows[static_cast<std::size_t>(row - 8)].substr(0, kBoxWidth);
        text.resize(kBoxWidth, ' ');
        screen.moveCursor(row, 20);
        screen.writeLine(text);
    }
    screen.setColors(kShadowText, kShadowBack);
    for (int column = 21; column <= 54; ++column)
        repaintCell(screen, 13, column);
    // Row 9 is left out here because its cell at column 54 is painted black below, as the last
    // step of the drawing.
    for (int row = 10; row <= 12; ++row)
        repaintCell(screen, row, 54);
    screen.setColors(0x000000, 0x000000);
    screen.moveCursor(9, 54);
    screen.writeLine(" ");
}

// Takes the box and its shadow away and puts back what they covered.
void removeQuestionBox(TextScreen& screen, const Theme& theme, std::string_view messageRow,
                       std::string_view pageFile)
{
    // 34 cells of the box and one of the shadow: columns 20 to 54. The blanks take the colours in
    // force, so the caller must have set the form's.
    const std::string blanks(35, ' ');
    for (int row = 8; row <= 13; ++row) {
        screen.moveCursor(row, 20);
        screen.writeLine(blanks);
    }
    // Only after the blanks, which wipe row 11 as well.
    screen.moveCursor(kMessageRow, kSavedFirstColumn);
    screen.writeLine(messageRow);
    screen.setColors(theme.fieldText, theme.fieldBack);
    screen.moveCursor(kPageFileRow, kValueColumn);
    // From column 21 these blanks reach column 55 and give the covered part of the page-file box
    // its own background again.
    screen.writeLine(blanks);
    screen.moveCursor(kPageFileRow, kValueColumn);
    // A longer name would run on into the rows below.
    screen.writeLine(pageFile.substr(0, kValueWidth));
}

}  // namespace

void redrawCoveredFrames(AppState& state)
{
    // The password, page-file and field-letter boxes lie under it.
    drawBoxFrames(state, kPasswordBox, kFieldLetterBox);
}

namespace {

std::string askWithRows(AppState& state, const QuestionRows& rows,
                        const std::function<bool(std::string_view key)>& answers)
{
    TextScreen& screen = *state.screen;
    // Has to be read before the box is drawn, since the box covers part of this row.
    const std::string messageRow = savedMessageRow(screen);
    drawQuestionBox(screen, state.theme, rows);
    // Set now for the removal, which starts by blanking in these colours.
    screen.setColors(state.theme.formText, state.theme.formBack);
    screen.requestFront();
    std::string answer = waitForKey(screen);
    // The box stays up until `answers` accepts a key, so it must accept at least one that can
    // come.
    while (!answers(answer))
        answer = waitForKey(screen);
    removeQuestionBox(screen, state.theme, messageRow, state.profile.pageFile);
    // The removal blanks out parts of the frames, so they can only be drawn after it.
    redrawCoveredFrames(state);
    return answer;
}

bool isYes(std::string_view key)
{
    return key == "j" || key == "J";
}

// Ends a j/n question at the first key, whatever it is; isYes then takes all but j and J as no.
bool anyKey(std::string_view)
{
    return true;
}

}  // namespace

std::string askForKey(AppState& state, std::string_view question,
                      const std::function<bool(std::string_view key)>& answers)
{
    return askWithRows(state, rowsOf(question), answers);
}

bool askYesNo(AppState& state, std::string_view question)
{
    return isYes(askWithRows(state, rowsOf(question), anyKey));
}

bool askYesNo(AppState& state, const QuestionRows& rows)
{
    return isYes(askWithRows(state, rows, anyKey));
}
