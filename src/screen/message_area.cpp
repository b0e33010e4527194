#include "screen/message_area.h"

#include <string>

#include "core/app_state.h"
#include "screen/text_screen.h"

void showMessage(AppState& st, std::string_view text)
{
    TextScreen& screen = *st.screen;
    screen.setColors(st.theme.formText, st.theme.formBack);
    screen.moveCursor(kMessageRow, kMessageColumn);
    screen.write(text);
    screen.setColors(st.theme.fieldText, st.theme.fieldBack);
}

void blankMessageArea(AppState& st)
{
    showMessage(st, std::string(kMessageWidth, ' '));
}
