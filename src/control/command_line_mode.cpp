#include "control/command_line_mode.h"

#include <iostream>
#include <string>

#include "core/app_state.h"
#include "control/cycle.h"
#include "screen/color_schemes.h"
#include "platform/cp437.h"
#include "screen/message_area.h"
#include "screen/text_screen.h"
#include "transfer/ftp_log.h"
#include "transfer/kept_edits.h"

namespace {

// There is no form to show the refused login on the command line.
void reportRefusedLogin(AppState& st)
{
    if (loginWasRefused(st))
        showMessage(st, kMessageLoginFailed);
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

int exitCodeFor(CycleOutcome outcome)
{
    switch (outcome) {
    case CycleOutcome::Uploaded:
    case CycleOutcome::Unchanged: return 0;
    case CycleOutcome::FetchFailed: return 2;
    case CycleOutcome::LoginFailed: return 3;
    case CycleOutcome::FileMissing: return 4;
    case CycleOutcome::FieldMissing: return 5;
    case CycleOutcome::EditorFailed: return 6;
    case CycleOutcome::UploadFailed:
    case CycleOutcome::PageReadOnly:
    case CycleOutcome::UploadCut: return 7;
    case CycleOutcome::PageChanged: return 8;
    case CycleOutcome::FileError: return 9;
    case CycleOutcome::None: break;
    }
    // A cycle that never said how it ended did not succeed.
    return 9;
}

std::string lastMessage(const AppState& st)
{
    if (!st.screen)
        return {};
    std::string text;
    for (int column = kMessageColumn; column < kMessageColumn + kMessageWidth; ++column) {
        const unsigned char c = st.screen->charAt(kMessageRow, column);
        text += c == 0 ? ' ' : static_cast<char>(c);
    }
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    return cp437ToUtf8(text);
}
