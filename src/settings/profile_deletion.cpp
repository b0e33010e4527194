#include "settings/profile_deletion.h"

#include <optional>
#include <string>

#include "control/app_state.h"
#include "screen/text_screen.h"
#include "settings/line_io.h"
#include "settings/profile_store.h"
#include "settings/record_removal.h"
#include "settings/settings_file.h"

namespace {

constexpr Color kShadowText = 0x000000;
constexpr Color kShadowBack = 0x000008;

struct FrameLine {
    float x1, y1, x2, y2;
    Color AppState::*color;
};

// The frames of the password, page-file and field-letter boxes, which the
// question box and its shadow cover.
const FrameLine kCoveredFrames[] = {
    {158, 95, 544, 95, &AppState::colorBevelDark},
    {158, 95, 158, 112, &AppState::colorBevelDark},
    {544, 96, 544, 112, &AppState::colorBevelLight},
    {159, 112, 544, 112, &AppState::colorBevelLight},
    {159, 96, 159, 111, &AppState::colorFieldBack},
    {158, 127, 544, 127, &AppState::colorBevelDark},
    {158, 127, 158, 144, &AppState::colorBevelDark},
    {544, 128, 544, 144, &AppState::colorBevelLight},
    {159, 144, 544, 144, &AppState::colorBevelLight},
    {159, 128, 159, 143, &AppState::colorFieldBack},
    {158, 159, 168, 159, &AppState::colorBevelDark},
    {158, 159, 158, 176, &AppState::colorBevelDark},
    {168, 160, 168, 176, &AppState::colorBevelLight},
    {159, 176, 168, 176, &AppState::colorBevelLight},
    {159, 160, 159, 175, &AppState::colorFieldBack},
};

RecordLayout readLayout(const AppState& state)
{
    LineReader in(settingsFile(state));
    return readRecordLayout(in);
}

// Writes a cell's own character back in the current colours.
void repaintCell(TextScreen& screen, int row, int column)
{
    const char ch = static_cast<char>(screen.charAt(row, column));
    screen.moveCursor(row, column);
    screen.write(std::string_view(&ch, 1));
}

// Rows 8 to 12, columns 20 to 53, with a shadow one cell down and right.
void drawQuestionBox(AppState& state)
{
    TextScreen& screen = *state.screen;
    screen.setColors(state.colorFormBack, state.colorFormText);
    const std::string blanks(34, ' ');
    for (int row = 8; row <= 12; ++row) {
        screen.moveCursor(row, 20);
        screen.writeLine(row == 10 ? "    Dit profiel wissen?  (j/n)    " : blanks);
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

std::string waitForKey(AppState& state)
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

// With no profile left nothing may stay of the deleted one: not on the
// rebuilt form, not for the next fetch, not in a profile typed next.
void forgetCurrentProfile(AppState& state)
{
    for (int i = 1; i <= 5; ++i)
        state.profileEntry(i).clear();
    state.passwordClear.clear();
    state.fieldsPresent.clear();
    state.profileEdited = 0;
}

// Removes the current record; sets formRebuild to -1 when none is left.
void removeCurrentRecord(AppState& state)
{
    state.formRebuild = 0;
    const RecordLayout layout = readLayout(state);
    const bool removed = rewriteSettings(state, [&](LineReader& in, LineWriter& out) {
        return copyWithoutCurrentRecord(in, out, layout);
    });
    if (removed) {
        const std::optional<int> next = recordAfterRemoval(layout);
        if (!next) {
            state.formRebuild = -1;
            forgetCurrentProfile(state);
        } else if (*next == 0)
            state.profileLine = 1;
    }
    countProfileLines(state);
}

void redrawCoveredFrames(AppState& state)
{
    for (const FrameLine& line : kCoveredFrames)
        state.screen->drawLine(line.x1, line.y1, line.x2, line.y2, state.*line.color);
}

}  // namespace

void deleteCurrentProfile(AppState& state)
{
    TextScreen& screen = *state.screen;
    state.formRebuild = readLayout(state).records == 0 ? -1 : 0;
    state.lineBuffer2.clear();
    for (int column = 22; column <= 70; ++column)
        state.lineBuffer2 += static_cast<char>(screen.charAt(11, column));
    if (state.formRebuild == -1)
        return;

    drawQuestionBox(state);
    screen.setColors(state.colorFormText, state.colorFormBack);
    state.lineBuffer = waitForKey(state);
    removeQuestionBox(state);

    if (state.lineBuffer == "j" || state.lineBuffer == "J")
        removeCurrentRecord(state);

    loadCurrentProfile(state);
    state.lineBuffer = "";
    screen.moveCursor(3, 21);
    if (state.formRebuild == -1)
        state.lineBuffer = Key::Escape;
    redrawCoveredFrames(state);
}
