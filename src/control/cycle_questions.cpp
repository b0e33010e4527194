#include "control/cycle_questions.h"

#include <iostream>
#include <string>

#include "core/app_state.h"
#include "cycle/version_restore.h"
#include "dialogs/certificate_trust.h"
#include "dialogs/question_box.h"
#include "platform/process.h"

CycleQuestions windowQuestions(AppState& st)
{
    return {
        .trust =
            [&st](const CertificateRefusal& refusal) { return askToTrustCertificate(st, refusal); },
        .doneEditing = [&st]() -> std::optional<bool> {
            return askYesNo(st, kDoneEditingQuestion);
        },
        .useKeptEdit = [&st] { return askYesNo(st, kUseKeptEditQuestion); },
        .restoreVersion =
            [&st](std::string_view when) { return askYesNo(st, restoreQuestion(when)); },
        .goOnWithIncompletePage = [&st]() -> std::optional<bool> {
            return askYesNo(st, kIncompletePageQuestion);
        },
    };
}

CycleQuestions consoleQuestions()
{
    // The certificate is explained on standard error after the cycle; the
    // command line never trusts one by itself.
    CycleQuestions questions;
    questions.doneEditing = [] { return askOnConsole("Klaar met bewerken? (j/n) "); };
    questions.goOnWithIncompletePage = [] {
        return askOnConsole("De server noemt de grootte van de pagina niet, en het einde dat "
                            "de vorige versie had ontbreekt. Doorgaan? (j/n) ");
    };
    return questions;
}

std::optional<bool> askOnConsole(std::string_view question)
{
    if (!standardInputIsTerminal())
        return std::nullopt;
    for (;;) {
        std::cerr << question << std::flush;
        const std::optional<std::string> line = readConsoleLine();
        if (!line)
            return std::nullopt;
        const std::string answer = line->substr(0, line->find_last_not_of(" \t\r") + 1);
        if (answer == "j" || answer == "J")
            return true;
        if (answer == "n" || answer == "N")
            return false;
    }
}
