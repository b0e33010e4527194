#include "control/desktop_outcome.h"

#include <gtest/gtest.h>

#include <sstream>

#include "control/command_line_mode.h"
#include "control/startup.h"
#include "core/messages.h"
#include "screen/text_screen.h"

TEST(DesktopOutcome, TheTextOfTheMessageBox)
{
    // What a cycle's console echo looks like: the message area drawn with VT
    // sequences, cleared, then the message once more as a line.
    const std::string echo = "\x1b[2J\x1b[11;25H\x1b[38;2;0;0;0m  Bezig met ophalen...  "
                             "\x1b[11;25H wexel: niet dit \x1b[2J\x1b[H\x1b[0m";
    struct Case {
        const char* what;
        std::string output;
        std::string errors;
        int exitCode;
        std::string text;
    } cases[] = {
        {"success", echo + "wexel: Opgeslagen op de server\n", "", 0, "Opgeslagen op de server"},
        {"failure, with the kept edit's place", echo,
         "wexel: de bewerking is bewaard in C:\\x\\bewaard\nwexel: Opslaan op de server mislukt\n",
         7, "de bewerking is bewaard in C:\\x\\bewaard\nOpslaan op de server mislukt"},
        {"an error without the prefix", "", "iets anders\r\n", 1, "iets anders"},
        {"the usage text, as written", "\n  Alleen wexel geeft\n", "", 0,
         "\n  Alleen wexel geeft\n"},
        {"nothing to send, nothing said", echo, "", 0, "Klaar."},
        {"another copy runs", "", "", kExitAnotherCopyRuns,
         "Wexel draait al; deze opdracht is niet uitgevoerd."},
        {"silent failure", echo, "", 2, "Niet gelukt (afsluitcode 2)."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktopOutcomeText(c.output, c.errors, c.exitCode), c.text) << c.what;
}

// The run without a console writes to a pipe: the screen's echo there is a
// plain line per message the cycle showed. The box shows the outcome only.
TEST(DesktopOutcome, ThePlainEchoOfACycleGivesTheOutcomeOnly)
{
    for (int exitCode : {0, 7}) {
        std::ostringstream output;
        std::ostringstream errors;
        TextScreen screen;
        screen.attachConsole(&output, TextScreen::ConsoleKind::PlainText);
        for (const char* message : {kMessageFetching, kMessageEditorOpen, kMessageSaving,
                                    exitCode == 0 ? kMessageUploaded : kMessageUploadFailed}) {
            screen.moveCursor(11, 25);
            screen.write(message);
        }
        screen.clearScreen();
        screen.attachConsole(nullptr);
        writeLastMessage(exitCode == 0 ? "Opgeslagen op de server" : "Opslaan op de server mislukt",
                         exitCode, output, errors);
        EXPECT_EQ(desktopOutcomeText(output.str(), errors.str(), exitCode),
                  exitCode == 0 ? "Opgeslagen op de server" : "Opslaan op de server mislukt")
            << output.str();
    }
}
