/*
 * Checks the change of colour scheme from the bare step between numbers, through the rewriting of
 * the settings text, to the whole action on a drawn form. The form tests load settings with
 * showForm, call nextColorScheme, and compare the number in the state, the theme's colours and the
 * file. They also cover the desktop's request for high contrast and a file that cannot be
 * rewritten.
 */
#include "dialogs/color_switch.h"

#include <gtest/gtest.h>

#include "core/line_io.h"
#include "test_support/dialog_test_fixture.h"
#include "test_support/settings_test_text.h"
#include "screen/color_schemes.h"
#include "settings/contrast_choice.h"
#include "settings/scheme_number.h"

TEST(ColorSwitch, SchemesRunOneToSevenAndBack)
{
    // Scheme 7 goes round to 1, and the numbers outside the range (0, 8 and 9) land on 1 too, so
    // an odd stored number still leads to an existing scheme.
    const int cases[][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6},
                            {6, 7}, {7, 1}, {8, 1}, {9, 1}, {0, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(followingColorScheme(c[0]), c[1]) << c[0];
}

TEST(ColorSwitch, TheNumberUnderColorsIsReplacedAndEveryOtherLineKept)
{
    const std::string records =
        crlfLines(profileRecord("0", "a")) + crlfLines(profileRecord("1", "b"));
    // A number line under "[colors]" is replaced; without one the number is inserted, so
    // "[colors]" directly before "[profiles]" gets the 3 between them. A missing header is added
    // before "[profiles]", or at the end when that is missing as well.
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    } cases[] = {
        {"default line", std::string(kDefaultSettings) + records,
         crlfLines({"-Notepad.exe", "[colors]", "3", "[profiles]"}) + records},
        {"plain digits", crlfLines({" vim", "-nano", "[colors]", "12", "[profiles]"}),
         crlfLines({" vim", "-nano", "[colors]", "3", "[profiles]"})},
        {"colors is the last line", crlfLines({"-vim", "[colors]"}),
         crlfLines({"-vim", "[colors]", "3"})},
        {"no colors header: added before the profiles", crlfLines({"-vim", "[profiles]"}) + records,
         crlfLines({"-vim", "[colors]", "3", "[profiles]"}) + records},
        {"no headers at all", crlfLines({"-vim"}), crlfLines({"-vim", "[colors]", "3"})},
        {"no number under colors: the profiles header stays",
         crlfLines({"-vim", "[colors]", "[profiles]"}) + records,
         crlfLines({"-vim", "[colors]", "3", "[profiles]"}) + records},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            afterRewrite(c.before, [](LineReader& in,
                                      LineWriter& out) { return replaceSchemeNumber(in, out, 3); }),
            c.after)
            << c.name;
    }
}

namespace {

class ColorSwitchOnForm : public DialogTest {};

// The settings file with `number` under "[colors]".
std::string settingsWithScheme(const std::string& number)
{
    // The number goes in exactly as given: " 1" keeps its leading space, while a rewritten file
    // has the bare digit.
    return crlfLines({" vim", "-Notepad.exe", "[colors]", number, "[profiles]"}) +
           crlfLines(profileRecord("0", "a")) + crlfLines(profileRecord("1", "b"));
}

}  // namespace

TEST_F(ColorSwitchOnForm, SevenPressesPassEverySchemeBackToOne)
{
    showForm(settingsWithScheme(" 1"));
    // In the order the schemes are reached, not by scheme number: the first press goes from 1 to
    // 2, so formBacks[0] belongs to scheme 2, and formBacks[6] to scheme 1 after the wrap.
    const Color formBacks[] = {0x88CFFF, 0xFFBABC, 0xAFFF8D, 0xAF8DFF,
                               0xFFAF8D, 0x000000, 0xECEDA0};
    for (int press = 0; press < 7; ++press) {
        const int expected = press == 6 ? 1 : press + 2;
        nextColorScheme(state);
        EXPECT_EQ(state.colorScheme, expected);
        EXPECT_EQ(settingsText(), settingsWithScheme(std::to_string(expected)));
        // The copy in the application data folder has to follow every press as well.
        EXPECT_EQ(appDataSettingsText(), settingsText());
        EXPECT_EQ(state.theme.formBack, formBacks[press]);
        // The whole form is drawn again in the new colours, with its values.
        EXPECT_EQ(screen.backgroundAt(1, 1), formBacks[press]);
        EXPECT_EQ(screen.backgroundAt(22, 72), formBacks[press]);
        EXPECT_EQ(screen.backgroundAt(3, 21), state.theme.fieldBack);
        EXPECT_EQ(rowText(3, 21, 33), "ftp.b.nl/site");
        EXPECT_EQ(rowText(3, 5, 8), "2   ");
        EXPECT_EQ(screen.cursorRow(), 3);
        EXPECT_EQ(screen.cursorColumn(), 21);
    }
    // The rewrite makes its new file under this name, and none may stay behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "wexel.tmp"));
}

TEST_F(ColorSwitchOnForm, FromTheDesktopsHighContrastF2GoesToOneAndIsRemembered)
{
    showForm(settingsWithScheme("4"));
    // The stored scheme is 4 but high contrast is in view. A step from the stored number would
    // give 5; the expected 1 shows that the step starts from what is shown.
    state.colorScheme = 4;
    state.desktopContrast.asked = true;
    state.desktopContrast.shown = true;
    applyColorScheme(state);
    EXPECT_FALSE(schemeChosenUnderContrast(state.appDataFolder));
    nextColorScheme(state);
    EXPECT_EQ(state.colorScheme, 1);
    EXPECT_FALSE(state.desktopContrast.shown);
    EXPECT_EQ(settingsText(), settingsWithScheme("1"));
    EXPECT_TRUE(schemeChosenUnderContrast(state.appDataFolder));
}

// The counterpart of the test above: `asked` is not set here, so nextColorScheme stores the new
// number without leaving the mark of a choice under contrast.
TEST_F(ColorSwitchOnForm, WithoutTheDesktopAskingNoChoiceIsRemembered)
{
    showForm(settingsWithScheme("6"));
    state.colorScheme = 6;
    nextColorScheme(state);
    EXPECT_EQ(state.colorScheme, 7);
    EXPECT_EQ(state.theme.formBack, 0x000000u);
    EXPECT_EQ(settingsText(), settingsWithScheme("7"));
    EXPECT_FALSE(schemeChosenUnderContrast(state.appDataFolder));
}

TEST_F(ColorSwitchOnForm, AStoredNumberAboveSevenGoesToOne)
{
    showForm(settingsWithScheme("9"));
    // The step starts from the number in the state, so it is set here to match the file.
    state.colorScheme = 9;
    nextColorScheme(state);
    EXPECT_EQ(state.colorScheme, 1);
    EXPECT_EQ(settingsText(), settingsWithScheme("1"));
}

TEST_F(ColorSwitchOnForm, ASettingsFileThatCannotBeRewrittenKeepsItsNumber)
{
    showForm(settingsWithScheme(" 1"));
    // A folder in the way of the rewrite's new file.
    std::filesystem::create_directory(folder / "wexel.tmp");
    // With something inside it, the folder cannot be removed like an empty one, so it stays in the
    // way and the rewrite fails.
    std::filesystem::create_directory(folder / "wexel.tmp" / "x");
    nextColorScheme(state);
    EXPECT_EQ(state.colorScheme, 2);
    EXPECT_EQ(state.theme.formBack, 0x88CFFFu);
    EXPECT_EQ(settingsText(), settingsWithScheme(" 1"));
}
