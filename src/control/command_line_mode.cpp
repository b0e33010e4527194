#include "control/command_line_mode.h"

#include <iostream>
#include <string>

#include "control/cycle_questions.h"
#include "core/app_state.h"
#include "cycle/cycle.h"
#include "cycle/kept_edits.h"
#include "dialogs/profile_view.h"
#include "trust/certificate_texts.h"
#include "platform/cp437.h"
#include "screen/color_schemes.h"
#include "screen/message_area.h"

void runCommandLineMode(AppState& st)
{
    applyColorScheme(st);
    blankMessageArea(st);
    st.wholeDocumentMode = false;
    MessageAreaProgress progress(st);
    // The cycle loads the profile again; its number and status line are
    // shown here, where the console is known.
    if (!isAccountForm(st))
        showCurrentProfile(st, ProfileView::NumberAndStatus);
    const std::optional<CertificateRefusal> refusal = runCycle(st, progress, consoleQuestions());
    // What the person needs to decide whether to trust the certificate.
    if (refusal)
        for (const std::string& line : certificateConsoleLines(*refusal))
            std::cerr << line << "\n";
    // The message area has no room for a path: say where the edit went.
    if (st.lastCycle.editKept)
        std::cerr << "wexel: de bewerking is bewaard in "
                  << keptEditsFolder(st.appDataFolder).string() << "\n";
    if (st.lastCycle.outcome == CycleOutcome::EditorEndedAtOnce)
        std::cerr << "wexel: de teksteditor sloot meteen en niemand kon bevestigen dat het "
                     "bewerken klaar was; kies een teksteditor die wacht tot zijn venster "
                     "dicht is (zie README)\n";
}

std::string lastMessage(const AppState& st)
{
    const std::string& text = st.lastCycle.shownMessage;
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return cp437ToUtf8(text.substr(first, text.find_last_not_of(' ') - first + 1));
}
