#include "screen/form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app_state.h"
#include "screen/color_schemes.h"
#include "screen/message_area.h"
#include "screen/text_screen.h"

namespace {

struct FormTest : ::testing::Test {
    TextScreen screen;
    AppState st;
    void SetUp() override
    {
        st.screen = &screen;
        st.colorScheme = 1;
        applyColorScheme(st);
    }

    std::string rowText(int row)
    {
        std::string text;
        for (int column = 1; column <= kScreenColumns; ++column)
            text += static_cast<char>(screen.charAt(row, column));
        return text;
    }

    std::vector<Color> picture()
    {
        std::vector<Color> pixels;
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                pixels.push_back(screen.pixelAt(x, y));
        return pixels;
    }
};

constexpr Color kFormBack = 0xECEDA0;
constexpr Color kFormText = 0x007B83;
constexpr Color kFieldBack = 0xF4F5D6;
constexpr Color kBevelDark = 0x9C9E76;
constexpr Color kBevelLight = 0xFFFFFF;

}  // namespace

TEST_F(FormTest, ServerBoxEdgesInSchemeOne)
{
    drawForm(st);
    // Cell (3, 21): a blank on the box colour, no line inside it.
    EXPECT_EQ(screen.charAt(3, 21), ' ');
    for (int y = 32; y <= 47; ++y)
        for (int x = 160; x <= 167; ++x)
            ASSERT_EQ(screen.pixelAt(x, y), kFieldBack) << x << "," << y;
    // Cell (3, 20): form colour but for its two rightmost pixel columns.
    for (int y = 32; y <= 47; ++y) {
        for (int x = 152; x <= 157; ++x)
            ASSERT_EQ(screen.pixelAt(x, y), kFormBack) << x << "," << y;
        EXPECT_EQ(screen.pixelAt(158, y), kBevelDark) << y;
        EXPECT_EQ(screen.pixelAt(159, y), kFieldBack) << y;
    }
}

TEST_F(FormTest, FramesOfAllFiveBoxes)
{
    drawForm(st);
    struct Frame {
        int top, bottom, right;
    } frames[] = {{31, 48, 544}, {63, 80, 544}, {95, 112, 544}, {127, 144, 544}, {159, 176, 168}};
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.top);
        EXPECT_EQ(screen.pixelAt(158, f.top), kBevelDark);
        EXPECT_EQ(screen.pixelAt(f.right, f.top), kBevelDark);  // the top edge reaches R
        EXPECT_EQ(screen.pixelAt(158, f.bottom), kBevelDark);   // the left edge reaches B
        EXPECT_EQ(screen.pixelAt(159, f.bottom), kBevelLight);
        EXPECT_EQ(screen.pixelAt(f.right, f.top + 1), kBevelLight);
        EXPECT_EQ(screen.pixelAt(f.right, f.bottom), kBevelLight);
        EXPECT_EQ(screen.pixelAt(159, f.top + 1), kFieldBack);
        EXPECT_EQ(screen.pixelAt(159, f.bottom - 1), kFieldBack);
        EXPECT_EQ(screen.pixelAt(157, f.top + 1), kFormBack);          // left of the frame
        EXPECT_EQ(screen.pixelAt(f.right + 1, f.top + 1), kFormBack);  // right of the frame
        EXPECT_EQ(screen.pixelAt(160, f.top + 1), kFieldBack);
        EXPECT_EQ(screen.pixelAt(f.right - 1, f.bottom - 1), kFieldBack);
    }
    // The field-letter box is one cell: column 22 beside it is form colour.
    EXPECT_EQ(screen.backgroundAt(11, 21), kFieldBack);
    EXPECT_EQ(screen.backgroundAt(11, 22), kFormBack);
    EXPECT_EQ(screen.pixelAt(170, 165), kFormBack);
}

TEST_F(FormTest, TextsRowByRowWithoutScrolling)
{
    const std::string blank(72, ' ');
    const std::string expected[kScreenRows] = {
        blank,
        blank,
        "        FTP-server:                                                     ",
        blank,
        "    Gebruikersnaam:                                                     ",
        blank,
        "        Wachtwoord:                                                     ",
        blank,
        "          Filenaam:                                                     ",
        blank,
        "              Veld:                                                     ",
        blank,
        blank,
        "    Een 'tekstveld' ophalen met de Home toets. Aanpassen en opslaan.    ",
        blank,
        "    Elk profiel wordt bewaard, en bladeren gaat met PageUp/PageDown.    ",
        blank,
        "    Een profiel kan gewist worden met Delete. Nieuw profiel: vul in.    ",
        blank,
        "    Teksteditor: End toets.  F1 = help.  F2 = kleur.  F3 = voorbeeld.   ",
        blank,
        blank,
    };
    // Something on the screen first, so that a scroll or a missed cell shows.
    screen.setColors(0xFFFFFF, 0x000000);
    for (int row = 1; row <= kScreenRows; ++row)
        screen.write(std::string(72, '#'));
    screen.moveCursor(11, 25);
    screen.write(std::string(44, ' '));

    drawForm(st);
    for (int row = 1; row <= kScreenRows; ++row)
        EXPECT_EQ(rowText(row), expected[row - 1]) << "row " << row;
    EXPECT_EQ(screen.foregroundAt(3, 9), kFormText);
    EXPECT_EQ(screen.backgroundAt(22, 72), kFormBack);
    EXPECT_EQ(screen.backgroundAt(11, 72), kFormBack);
    for (int row : {3, 5, 7, 9})
        for (int column = 20; column <= 69; ++column)
            EXPECT_EQ(screen.backgroundAt(row, column),
                      column >= 21 && column <= 68 ? kFieldBack : kFormBack)
                << row << "," << column;

    // Afterwards: box colours, cursor on (12, 1).
    EXPECT_EQ(screen.cursorRow(), 12);
    EXPECT_EQ(screen.cursorColumn(), 1);
    screen.write("x");
    EXPECT_EQ(screen.foregroundAt(12, 1), st.theme.fieldText);
    EXPECT_EQ(screen.backgroundAt(12, 1), st.theme.fieldBack);
}

TEST_F(FormTest, StatusMessageSurvivesARedraw)
{
    drawForm(st);
    const std::string message = "       Aanwezige velden: a en b             ";
    showMessage(st, message);
    const std::vector<Color> before = picture();
    drawForm(st);
    EXPECT_EQ(rowText(11).substr(24, 44), message);
    EXPECT_EQ(screen.foregroundAt(11, 32), kFormText);
    EXPECT_EQ(screen.backgroundAt(11, 32), kFormBack);
    EXPECT_TRUE(picture() == before);
}

TEST_F(FormTest, DrawingTwiceGivesTheSamePicture)
{
    drawForm(st);
    const std::vector<Color> first = picture();
    drawForm(st);
    EXPECT_TRUE(picture() == first);
    EXPECT_FALSE(screen.wrapPending());
}
