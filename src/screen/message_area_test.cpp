#include "screen/message_area.h"

#include <gtest/gtest.h>

#include "core/app_state.h"
#include "screen/color_schemes.h"
#include "screen/text_screen.h"

namespace {

struct MessageAreaTest : ::testing::Test {
    TextScreen screen;
    AppState st;
    void SetUp() override
    {
        st.screen = &screen;
        st.colorScheme = 1;
        applyColorScheme(st);
    }
};

}  // namespace

TEST_F(MessageAreaTest, MessageInFormColoursThenFieldColours)
{
    const std::string text = "Pagina niet gevonden                        ";
    ASSERT_EQ(text.size(), 44u);
    showMessage(st, text);
    EXPECT_EQ(screen.charAt(11, 25), 'P');
    EXPECT_EQ(screen.charAt(11, 68), ' ');
    EXPECT_EQ(screen.foregroundAt(11, 25), st.theme.formText);
    EXPECT_EQ(screen.backgroundAt(11, 68), st.theme.formBack);
    EXPECT_EQ(screen.backgroundAt(11, 69), 0x000000u);  // untouched beyond the area
    EXPECT_EQ(screen.cursorRow(), 11);
    EXPECT_EQ(screen.cursorColumn(), 69);  // no line end

    screen.write("v");
    EXPECT_EQ(screen.foregroundAt(11, 69), st.theme.fieldText);
    EXPECT_EQ(screen.backgroundAt(11, 69), st.theme.fieldBack);
}

TEST_F(MessageAreaTest, BlankingWrites44Blanks)
{
    showMessage(st, std::string(44, 'x'));
    blankMessageArea(st);
    for (int column = 25; column <= 68; ++column)
        EXPECT_EQ(screen.charAt(11, column), ' ') << column;
    EXPECT_EQ(screen.backgroundAt(11, 25), st.theme.formBack);
    EXPECT_EQ(screen.charAt(11, 24), ' ');
    EXPECT_EQ(screen.cursorColumn(), 69);
}
