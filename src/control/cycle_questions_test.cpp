/*
 * Compares consoleQuestionText with exact texts, then measures the lines of each result.
 */
#include "control/cycle_questions.h"

#include <gtest/gtest.h>

// Questions on a terminal: a line of their own, the Enter said, no line
// longer than an 80-column terminal can show.
TEST(ConsoleQuestion, FitsAnEightyColumnTerminalAndSaysEnter)
{
    // In the last case "Instellingen uit" (16) and the path (70) would need 87 characters, so the
    // path moves down; "overnemen?" would make 81 and moves down too.
    struct Case {
        std::string question;
        std::string shown;
    } cases[] = {
        {std::string(kDoneEditingQuestion), "\r\nKlaar met bewerken? (j/n, dan Enter) "},
        {"Vertrouwen? (j/n) ", "\r\nVertrouwen? (j/n, dan Enter) "},
        {"Doorgaan?", "\r\nDoorgaan? "},
        {"Instellingen uit /home/jan/een/heel/lange/map/die/niet/op/een/regel/past/naast/de/"
         "vraag overnemen? (j/n)",
         "\r\nInstellingen uit\r\n/home/jan/een/heel/lange/map/die/niet/op/een/regel/past/naast/"
         "de/vraag\r\novernemen? (j/n, dan Enter) "},
    };
    for (const Case& c : cases) {
        const std::string shown = consoleQuestionText(c.question);
        EXPECT_EQ(shown, c.shown) << c.question;
        std::size_t start = 0;
        for (std::size_t end = shown.find("\r\n"); end != std::string::npos;
             start = end + 2, end = shown.find("\r\n", start))
            EXPECT_LE(end - start, 80u) << shown;
        // The last line has no break after it, so the loop misses it; 80 leaves room for the
        // closing space.
        EXPECT_LE(shown.size() - start, 80u) << shown;
    }
}
