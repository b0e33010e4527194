#include "control/command_line_mode.h"

#include "control/app_state.h"
#include "control/cycle.h"
#include "screen/color_schemes.h"
#include "screen/message_area.h"

void runCommandLineMode(AppState& st)
{
    applyColorScheme(st);
    blankMessageArea(st);
    st.wholeDocumentMode = 0;
    runCycle(st);
}
