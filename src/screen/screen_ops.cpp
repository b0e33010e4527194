// The screen operations of core/screen_ops.h other than the message area.
#include "core/screen_ops.h"

#include "core/app_state.h"
#include "screen/text_screen.h"

void pauseScreen(AppState& st, int milliseconds)
{
    st.screen->pause(milliseconds);
}
