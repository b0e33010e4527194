#include "screen/color_schemes.h"

#include <gtest/gtest.h>

#include <array>

#include "core/app_state.h"

namespace {

using Colors = std::array<uint32_t, 11>;

Colors colorsOf(const AppState& st)
{
    return {st.theme.formBack,  st.theme.formText,   st.theme.fieldBack, st.theme.fieldText,
            st.theme.bevelDark, st.theme.bevelLight, st.theme.caretBack, st.theme.caretText,
            st.theme.helpBack,  st.theme.helpText,   st.theme.helpLink};
}

}  // namespace

TEST(ColorSchemes, EachNumberSelectsItsColumn)
{
    struct Case {
        int number;
        Colors colors;  // form back, form text, field back, field text, bevel dark,
                        // bevel light, caret back, caret text, help back, help text, link
    } cases[] = {
        {1,
         {0xECEDA0, 0x007B83, 0xF4F5D6, 0x007B83, 0x9C9E76, 0xFFFFFF, 0x885588, 0xF4F5D6, 0x009BA3,
          0xFEFFE3, 0xB0C0FF}},
        {2,
         {0x88CFFF, 0x033F7F, 0xB7DBFF, 0x037FFF, 0x037FFF, 0xDBEFFF, 0x884C0A, 0xB7DBFF, 0x009BA3,
          0xFEFFE3, 0xB0C0FF}},
        {3,
         {0xFFBABC, 0xA0060B, 0xFFDFE1, 0xED1C24, 0xED1C24, 0xFEEBEC, 0x556E00, 0xFFDFE1, 0x009BA3,
          0xFEFFE3, 0xB0C0FF}},
        {4,
         {0xAFFF8D, 0x446000, 0xCEFFAD, 0x54780C, 0x74C863, 0xEDFFD8, 0x884488, 0xCEFFAD, 0x009BA3,
          0xFEFFE3, 0xB0C0FF}},
        {5,
         {0xAF8DFF, 0x440060, 0xCEADFF, 0x540C78, 0x7463C8, 0xEDD8FF, 0x884488, 0xCEADFF, 0x009BA3,
          0xFEFFE3, 0xB0C0FF}},
        {6,
         {0xFFAF8D, 0x604400, 0xFFCEAD, 0x78540C, 0xC87463, 0xFFEDD8, 0x448888, 0xFFCEAD, 0x009BA3,
          0xFEFFE3, 0xB0C0FF}},
        {9,
         {0xFFAF8D, 0x604400, 0xFFCEAD, 0x78540C, 0xC87463, 0xFFEDD8, 0x448888, 0xFFCEAD, 0x009BA3,
          0xFEFFE3, 0xB0C0FF}},
    };
    for (const Case& c : cases) {
        AppState st;
        st.colorScheme = c.number;
        applyColorScheme(st);
        EXPECT_EQ(colorsOf(st), c.colors) << "scheme " << c.number;
        EXPECT_EQ(st.theme.caretText, st.theme.fieldBack) << "scheme " << c.number;
    }
}

TEST(ColorSchemes, NumberBelowOneKeepsTheColours)
{
    for (int number : {0, -3}) {
        AppState st;
        st.colorScheme = 2;
        applyColorScheme(st);
        const Colors before = colorsOf(st);
        st.colorScheme = number;
        applyColorScheme(st);
        EXPECT_EQ(colorsOf(st), before) << number;
    }
    AppState fresh;
    applyColorScheme(fresh);
    EXPECT_EQ(colorsOf(fresh), Colors{});
}
