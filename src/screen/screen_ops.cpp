// The screen operations of core/screen_ops.h other than the message area.
#include "core/screen_ops.h"

#include <string>

#include "core/app_state.h"
#include "core/form_layout.h"
#include "screen/text_screen.h"

namespace {

// Four columns, so a shorter number wipes out a longer one.
std::string numberText(int number)
{
    std::string text = std::to_string(number) + "   ";
    return text.substr(0, 4);
}

}  // namespace

void pauseScreen(AppState& st, int milliseconds)
{
    st.screen->pause(milliseconds);
}

void showProfileValues(AppState& st)
{
    TextScreen& screen = *st.screen;
    const std::string blanks(kValueWidth, ' ');
    for (int i : {1, 2, 4}) {
        const int row = 2 * i + 1;
        screen.moveCursor(row, kValueColumn);
        screen.write(blanks);
        screen.moveCursor(row, kValueColumn);
        screen.write(std::string_view(st.profileEntry(i)).substr(0, kValueWidth));
    }
    screen.moveCursor(7, kValueColumn);
    screen.write("********");
    screen.writeLine(std::string(40, ' '));
    screen.moveCursor(11, kValueColumn);
    screen.write(" ");
    screen.moveCursor(11, kValueColumn);
    screen.write(st.fieldId);
}

void showProfileNumber(AppState& st)
{
    TextScreen& screen = *st.screen;
    screen.setColors(st.colorFormText, st.colorFormBack);
    screen.moveCursor(kNumberRow, kNumberColumn);
    screen.write(numberText(st.profileNumber));
}

void showProfileStatus(AppState& st, std::string_view status)
{
    st.screen->moveCursor(kMessageRow, kMessageColumn);
    st.screen->write(status.substr(0, kMessageWidth));
    useFieldColors(st);
}

void useFieldColors(AppState& st)
{
    st.screen->setColors(st.colorFieldText, st.colorFieldBack);
}

void moveCursorTo(AppState& st, int row, int column)
{
    st.screen->moveCursor(row, column);
}
