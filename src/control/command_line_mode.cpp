#include "control/command_line_mode.h"

#include <iostream>
#include <string>

#include "control/app_state.h"
#include "control/cycle.h"
#include "screen/color_schemes.h"
#include "screen/message_area.h"
#include "transfer/kept_edits.h"

namespace {

// There is no form to show the refused login on the command line.
void reportRefusedLogin(AppState& st)
{
    const std::string& reply = st.loginReply;
    if (reply.find("Login") != std::string::npos && reply.find("failed") != std::string::npos)
        showMessage(st, "           Inloggen mislukt                 ");
}

}  // namespace

void runCommandLineMode(AppState& st)
{
    applyColorScheme(st);
    blankMessageArea(st);
    st.wholeDocumentMode = 0;
    runCycle(st);
    reportRefusedLogin(st);
    // The message area has no room for a path: say where the edit went.
    if (st.uploadFailed)
        std::cerr << "wexel: de bewerking is bewaard in " << keptEditsFolder(st).string() << "\n";
}
