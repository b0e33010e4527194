/*
 * Runs sample program outputs, including cut-off and error texts, through both parsers.
 */
#include "platform/desktop_contrast.h"

#include <gtest/gtest.h>

TEST(DesktopContrast, TheDesktopProgramsAnswers)
{
    const struct {
        const char* output;
        bool gsettings;
        bool portal;
    } cases[] = {
        {"true\n", true, false},
        {"false\n", false, false},
        {"", false, false},
        {"(<<uint32 1>>,)\n", false, true},
        {"(<uint32 1>,)\n", false, true},  // ReadOne's answer
        {"(<<uint32 0>>,)\n", false, false},
        {"(<<uint32 10>>,)\n", false, false},
        {"(<<uint32 ", false, false},
        {"No such interface", false, false},
    };
    // Each output goes to both functions, so an answer meant for one is also shown not to satisfy
    // the other.
    for (const auto& c : cases) {
        EXPECT_EQ(gsettingsSaysHighContrast(c.output), c.gsettings) << c.output;
        EXPECT_EQ(portalSaysHighContrast(c.output), c.portal) << c.output;
    }
}
