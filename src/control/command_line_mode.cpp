#include "control/command_line_mode.h"

#include <iostream>
#include <string>

#include "control/cycle_questions.h"
#include "core/app_state.h"
#include "control/cycle_call.h"
#include "core/screen_ops.h"
#include "cycle/outcome.h"
#include "cycle/kept_edits.h"
#include "dialogs/profile_view.h"
#include "platform/cp437.h"
#include "platform/process.h"
#include "trust/certificate_texts.h"
#include "screen/color_schemes.h"
#include "screen/message_area.h"

void runCommandLineMode(AppState& st)
{
    applyColorScheme(st);
    blankMessageArea(st);
    MessageAreaProgress progress(st);
    // Nobody could look and answer: nothing is fetched, nothing sent.
    if (st.previewBeforeSending && !standardInputIsTerminal()) {
        CycleReport report;
        report.outcome = CycleOutcome::PreviewNeedsTerminal;
        report.message = outcomeMessage(report.outcome, false);
        report.lastShown = report.message;
        showMessage(st, report.message);
        keepReport(st, CycleMode::Field, report);
        return;
    }
    // The cycle loads the profile again; its number and status line are
    // shown here, where the console is known.
    if (!isAccountForm(st))
        showCurrentProfile(st, ProfileView::NumberAndStatus);
    const CycleReport report = runCycleFor(st, CycleMode::Field, progress, consoleQuestions());
    // What the person needs to decide whether to trust the certificate.
    // (a terminal was shown it with the question).
    if (report.refusal && !standardInputIsTerminal())
        for (const std::string& line : certificateConsoleLines(*report.refusal))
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
