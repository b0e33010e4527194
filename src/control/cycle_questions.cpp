/*
 * Builds the callbacks through which a cycle puts its questions to the person, one set for the
 * window and one for the console. The window set works on AppState; the console set writes to
 * standard error and reads whole lines. On the console an empty optional means that no answer
 * could be had, which is kept apart from a "no". consoleQuestionText lays out the text for both
 * console loops.
 */
#include "control/cycle_questions.h"

#include <algorithm>
#include <iostream>
#include <string>

#include "core/app_state.h"
#include "cycle/version_restore.h"
#include "dialogs/certificate_trust.h"
#include "dialogs/other_change_question.h"
#include "dialogs/question_box.h"
#include "platform/process.h"

// The callbacks hold `st` by reference, so it must outlive the returned questions. The
// initialisers have to stay in the order in which CycleQuestions declares its members.
CycleQuestions windowQuestions(AppState& st)
{
    return {
        .trust =
            [&st](const CertificateRefusal& refusal) { return askToTrustCertificate(st, refusal); },
        .trustHostKey = [&st](const HostKeyRefusal& refusal) -> std::optional<bool> {
            return askToTrustHostKey(st, refusal);
        },
        .doneEditing = [&st]() -> std::optional<bool> { return askDoneEditing(st); },
        .useKeptEdit = [&st] { return askYesNo(st, kUseKeptEditQuestion); },
        .sendOverOtherChange =
            [&st](std::string_view otherChange) {
                return askToSendOverOtherChange(st, otherChange);
            },
        .restoreVersion =
            [&st](std::string_view when) { return askYesNo(st, restoreQuestion(when)); },
        .sendAfterPreview = [&st](std::string_view) -> std::optional<bool> {
            return askYesNo(st, kSendAfterPreviewQuestion);
        },
        .goOnWithIncompletePage = [&st]() -> std::optional<bool> {
            return askYesNo(st, kIncompletePageQuestion);
        },
    };
}

CycleQuestions consoleQuestions()
{
    // A key or certificate is explained on standard error; on a terminal
    // the person is asked, as ssh asks. Without one nothing is trusted.
    CycleQuestions questions;
    questions.doneEditing = [] { return askDoneEditingOnConsole(); };
    questions.trustHostKey = [](const HostKeyRefusal& refusal) -> std::optional<bool> {
        for (const std::string& line : hostKeyConsoleLines(refusal))
            std::cerr << line << "\n";
        // A changed key is explained and then refused without a question; with other keys the
        // person decides.
        if (refusal.changed())
            return false;
        return askOnConsole("Vertrouwen? (j/n) ");
    };
    // Without a terminal `trust` is left unset, and command-line mode prints the certificate's
    // lines from the report after the cycle.
    if (standardInputIsTerminal()) {
        // The order of the tests matters: a missing or weak certificate gives false before the
        // question appears. End of input counts as no.
        questions.trust = [](const CertificateRefusal& refusal) {
            for (const std::string& line : certificateConsoleLines(refusal))
                std::cerr << line << "\n";
            // A weak certificate is only explained: nobody should keep it.
            return refusal.certificate &&
                   certificateWeakness(*refusal.certificate) == CertificateWeakness::None &&
                   askOnConsole("Vertrouwen? (j/n) ").value_or(false);
        };
    }
    questions.sendAfterPreview = [](std::string_view address) {
        // The address for a browser that did not open by itself.
        std::cerr << "\nwexel: het voorbeeld staat in de webbrowser: " << address << "\n";
        return askOnConsole("Versturen? (j/n) ");
    };
    questions.goOnWithIncompletePage = [] {
        return askOnConsole("De server noemt de grootte van de pagina niet, en het einde dat "
                            "de vorige versie had ontbreekt. Doorgaan? (j/n)");
    };
    return questions;
}

namespace {

// Asked again after "not yet" until done, or stopped.
constexpr std::string_view kDoneEditingAgain =
    "Klaar? Typ j als de tekst is opgeslagen, of s om te stoppen zonder versturen (de "
    "tekst wordt bewaard), dan Enter.";

constexpr std::size_t kConsoleWidth = 79;  // an 80-column terminal without wrapping

// Cuts spaces only, so "  a b " gives "a b" and a blank text gives an empty view. The result
// points into `text` and must not outlive it.
std::string_view trimmedBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string consoleQuestionText(std::string_view question)
{
    // Trimming comes first: the "(j/n)" of "Vertrouwen? (j/n) " is found only once the space after
    // it is gone.
    std::string text(trimmedBlanks(question));
    // On a terminal the answer only counts after Enter: say so.
    constexpr std::string_view kYesNo = "(j/n)";
    if (text.ends_with(kYesNo))
        text.replace(text.size() - kYesNo.size(), kYesNo.size(), "(j/n, dan Enter)");
    // The cursor may stand anywhere after the screen's echo: a line of its
    // own, words wrapped before the terminal would cut them.
    std::string lines = "\r\n";
    std::size_t lineLength = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        // After the last word find gives npos; the cap at text.size() then puts `at` past the end
        // and stops the loop.
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string_view word = std::string_view(text).substr(at, end - at);
        // The 1 is the space before the word: after 70 characters a word of 8 still fits (79), one
        // of 9 starts a new line. A word longer than the width is not cut, and the test on
        // lineLength keeps an empty line from coming before it.
        if (lineLength > 0 && lineLength + 1 + word.size() > kConsoleWidth) {
            lines += "\r\n";
            lineLength = 0;
        } else if (lineLength > 0) {
            lines += ' ';
            ++lineLength;
        }
        lines += word;
        lineLength += word.size();
        at = end + 1;
    }
    // The closing space parts the question from the typed answer and brings a full last line to 80
    // characters.
    return lines + " ";
}

std::optional<bool> askOnConsole(std::string_view question)
{
    if (!standardInputIsTerminal())
        return std::nullopt;
    for (;;) {
        std::cerr << consoleQuestionText(question) << std::flush;
        const std::optional<std::string> line = readConsoleLine();
        // End of input has to leave the loop here, or the question would repeat forever.
        if (!line)
            return std::nullopt;
        // For a blank line find_last_not_of gives npos, and adding 1 wraps to 0: the answer is
        // empty and the question comes again. "j \r" becomes "j", but a blank in front is kept, so
        // " j" is asked again.
        const std::string answer = line->substr(0, line->find_last_not_of(" \t\r") + 1);
        if (answer == "j" || answer == "J")
            return true;
        if (answer == "n" || answer == "N")
            return false;
    }
}

std::optional<bool> askDoneEditingOnConsole()
{
    const std::optional<bool> done = askOnConsole(kDoneEditingQuestion);
    // Passes on a yes, and also the empty result of a missing terminal or ended input; only "n"
    // goes on to the waiting loop.
    if (!done || *done)
        return done;
    // Not yet: the person goes on in the editor's window.
    std::cerr << "\r\nwexel: Wexel wacht; sla de tekst op in de teksteditor." << std::flush;
    for (;;) {
        std::cerr << consoleQuestionText(kDoneEditingAgain) << std::flush;
        const std::optional<std::string> line = readConsoleLine();
        if (!line)
            return false;
        const std::string answer = line->substr(0, line->find_last_not_of(" \t\r") + 1);
        if (answer == "j" || answer == "J")
            return true;
        // "n" is no answer here: like other text it brings the question back.
        if (answer == "s" || answer == "S")
            return false;
    }
}
