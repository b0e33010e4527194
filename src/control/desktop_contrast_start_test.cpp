/*
 * Runs followDesktopContrast on a new folder and state for each case, and checks both the state it
 * sets and the choice it leaves in the folder.
 */
#include "control/desktop_contrast_start.h"

#include <gtest/gtest.h>

#include "core/app_state.h"
#include "settings/contrast_choice.h"
#include "test_support/test_folder.h"

TEST(DesktopContrastStart, HighContrastUnlessThePersonChoseSince)
{
    // The rows cover the four combinations of asked and chosenBefore: shown needs the first
    // without the second, chosenAfter needs both.
    const struct {
        const char* name;
        bool asked;
        bool chosenBefore;
        bool shown;
        bool chosenAfter;  // remembered once the start is done
    } cases[] = {
        {"the desktop asks", true, false, true, false},
        {"asks, the person chose since", true, true, false, true},
        {"does not ask", false, false, false, false},
        {"no longer asks: the choice is forgotten", false, true, false, false},
    };
    for (const auto& c : cases) {
        TestFolder folder;
        AppState st;
        st.appDataFolder = folder.path();
        st.colorScheme = 3;
        if (c.chosenBefore) {
            // If the choice could not be stored, the row would test another case, so the test
            // stops.
            ASSERT_TRUE(rememberSchemeChosenUnderContrast(st.appDataFolder));
        }
        DesktopContrastReading reading;
        reading.asked = c.asked;
        followDesktopContrast(st, reading);
        EXPECT_EQ(st.desktopContrast.asked, c.asked) << c.name;
        EXPECT_EQ(st.desktopContrast.shown, c.shown) << c.name;
        EXPECT_EQ(schemeChosenUnderContrast(st.appDataFolder), c.chosenAfter) << c.name;
        EXPECT_EQ(st.colorScheme, 3) << c.name;  // the settings file's number stays
    }
}

TEST(DesktopContrastStart, TheSystemsColoursAreTakenForHighContrast)
{
    TestFolder folder;
    AppState st;
    st.appDataFolder = folder.path();
    DesktopContrastReading reading;
    reading.asked = true;
    // 0x008000 occurs once among these values, so finding it in caretBack shows that the third one
    // was taken.
    reading.colors = SystemContrastColors{0x000000, 0xFFFFFF, 0x008000, 0xFFFFFF, 0x00FFFF};
    followDesktopContrast(st, reading);
    // Stops here when no colours were set, since the next line reads through the optional.
    ASSERT_TRUE(st.desktopContrast.systemColors.has_value());
    EXPECT_EQ(st.desktopContrast.systemColors->caretBack, 0x008000u);
}
