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
        .trustHostKey = [&st](const HostKeyRefusal& refusal) -> std::optional<bool> {
            return askToTrustHostKey(st, refusal);
        },
        .doneEditing = [&st]() -> std::optional<bool> {
            return askYesNo(st, kDoneEditingQuestion);
        },
        .useKeptEdit = [&st] { return askYesNo(st, kUseKeptEditQuestion); },
        .restoreVersion =
            [&st](std::string_view when) { return askYesNo(st, restoreQuestion(when)); },
    };
}

CycleQuestions consoleQuestions()
{
    // A key or certificate is explained on standard error; on a terminal
    // the person is asked, as ssh asks. Without one nothing is trusted.
    CycleQuestions questions;
    questions.doneEditing = [] { return askOnConsole("Klaar met bewerken? (j/n) "); };
    questions.trustHostKey = [](const HostKeyRefusal& refusal) -> std::optional<bool> {
        for (const std::string& line : hostKeyConsoleLines(refusal))
            std::cerr << line << "\n";
        if (refusal.changed())
            return false;
        return askOnConsole("Vertrouwen? (j/n) ");
    };
    if (standardInputIsTerminal()) {
        questions.trust = [](const CertificateRefusal& refusal) {
            for (const std::string& line : certificateConsoleLines(refusal))
                std::cerr << line << "\n";
            return refusal.certificate && askOnConsole("Vertrouwen? (j/n) ").value_or(false);
        };
    }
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
