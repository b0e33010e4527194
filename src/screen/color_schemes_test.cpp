#include "screen/color_schemes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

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
        {7,
         {0x000000, 0xFFFFFF, 0x000000, 0xFFFF00, 0xFFFFFF, 0xFFFFFF, 0xFFFF00, 0x000000, 0x000000,
          0xFFFFFF, 0xFFFF00}},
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

namespace {

// WCAG 2 relative luminance of an sRGB colour, and the contrast ratio of two.
double luminance(uint32_t color)
{
    const auto channel = [](uint32_t value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel((color >> 16) & 0xFF) + 0.7152 * channel((color >> 8) & 0xFF) +
           0.0722 * channel(color & 0xFF);
}

double contrastRatio(uint32_t a, uint32_t b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

TEST(ColorSchemes, ContrastRatioOfKnownPairs)
{
    EXPECT_NEAR(contrastRatio(0x000000, 0xFFFFFF), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(0xFFFFFF, 0xFFFFFF), 1.0, 1e-9);
    EXPECT_NEAR(contrastRatio(0x777777, 0xFFFFFF), 4.48, 0.01);
}

TEST(ColorSchemes, HighContrastHasEveryTextAtSevenToOneAndMarksFocusByShape)
{
    AppState st;
    st.colorScheme = kHighContrastScheme;
    applyColorScheme(st);
    const Theme& t = st.theme;
    const struct {
        const char* what;
        uint32_t text, back;
    } pairs[] = {
        {"form labels, footer, messages", t.formText, t.formBack},
        {"deletion question, inverted", t.formBack, t.formText},
        {"values in the boxes", t.fieldText, t.fieldBack},
        {"cursor cell", t.caretText, t.caretBack},
        {"help text", t.helpText, t.helpBack},
        {"chosen help entry, inverted", t.helpBack, t.helpText},
        {"help links", t.helpLink, t.helpBack},
    };
    for (const auto& pair : pairs)
        EXPECT_GE(contrastRatio(pair.text, pair.back), 7.0) << pair.what;
    // Only black, white and yellow.
    for (uint32_t color : colorsOf(st))
        EXPECT_TRUE(color == 0x000000 || color == 0xFFFFFF || color == 0xFFFF00) << color;
    EXPECT_TRUE(t.focusByShape);
    // The box edges stand out from the form: the boxes' shape is seen.
    EXPECT_GE(contrastRatio(t.bevelDark, t.formBack), 7.0);
    for (int scheme = 1; scheme <= 6; ++scheme)
        EXPECT_FALSE(schemeTheme(scheme)->focusByShape) << scheme;
}

TEST(ColorSchemes, TheDesktopsHighContrastIsShownOverTheStoredNumber)
{
    AppState st;
    st.colorScheme = 2;
    st.desktopContrast.shown = true;
    EXPECT_EQ(shownColorScheme(st), kHighContrastScheme);
    applyColorScheme(st);
    EXPECT_EQ(st.theme.formBack, 0x000000u);
    EXPECT_EQ(st.colorScheme, 2);  // the settings file's number stays

    // Windows gives its own colours of the mode; they are taken as they are.
    st.desktopContrast.systemColors =
        systemContrastTheme({0x000080, 0xFFFFFF, 0x00FFFF, 0x000000, 0xFFFF00});
    applyColorScheme(st);
    EXPECT_EQ(st.theme.formBack, 0x000080u);
    EXPECT_EQ(st.theme.fieldText, 0xFFFFFFu);
    EXPECT_EQ(st.theme.caretBack, 0x00FFFFu);
    EXPECT_EQ(st.theme.helpLink, 0xFFFF00u);
    EXPECT_TRUE(st.theme.focusByShape);

    st.desktopContrast.shown = false;  // the person chose scheme 2 since
    applyColorScheme(st);
    EXPECT_EQ(st.theme.formBack, 0x88CFFFu);
}
