#include "screen/color_schemes.h"

#include <optional>

#include "core/app_state.h"

namespace {

// Form background and text: pale yellow / dark teal, light blue / dark blue,
// pink / dark red, light green / dark green, lilac / dark purple,
// light orange / brown; the help colours are the same in these six. Last
// high contrast: white and yellow on black, every text at least 7:1.
constexpr Theme kSchemes[7] = {
    {0xECEDA0, 0x007B83, 0xF4F5D6, 0x007B83, 0x9C9E76, 0xFFFFFF, 0x885588, 0xF4F5D6, 0x009BA3,
     0xFEFFE3, 0xB0C0FF},
    {0x88CFFF, 0x033F7F, 0xB7DBFF, 0x037FFF, 0x037FFF, 0xDBEFFF, 0x884C0A, 0xB7DBFF, 0x009BA3,
     0xFEFFE3, 0xB0C0FF},
    {0xFFBABC, 0xA0060B, 0xFFDFE1, 0xED1C24, 0xED1C24, 0xFEEBEC, 0x556E00, 0xFFDFE1, 0x009BA3,
     0xFEFFE3, 0xB0C0FF},
    {0xAFFF8D, 0x446000, 0xCEFFAD, 0x54780C, 0x74C863, 0xEDFFD8, 0x884488, 0xCEFFAD, 0x009BA3,
     0xFEFFE3, 0xB0C0FF},
    {0xAF8DFF, 0x440060, 0xCEADFF, 0x540C78, 0x7463C8, 0xEDD8FF, 0x884488, 0xCEADFF, 0x009BA3,
     0xFEFFE3, 0xB0C0FF},
    {0xFFAF8D, 0x604400, 0xFFCEAD, 0x78540C, 0xC87463, 0xFFEDD8, 0x448888, 0xFFCEAD, 0x009BA3,
     0xFEFFE3, 0xB0C0FF},
    {0x000000, 0xFFFFFF, 0x000000, 0xFFFF00, 0xFFFFFF, 0xFFFFFF, 0xFFFF00, 0x000000, 0x000000,
     0xFFFFFF, 0xFFFF00, true},
};

}  // namespace

std::optional<Theme> schemeTheme(int scheme)
{
    if (scheme < 1)
        return std::nullopt;
    if (scheme > kHighContrastScheme)
        return kSchemes[5];
    return kSchemes[scheme - 1];
}

Theme systemContrastTheme(const SystemContrastColors& colors)
{
    Theme theme;
    theme.formBack = colors.window;
    theme.formText = colors.windowText;
    theme.fieldBack = colors.window;
    theme.fieldText = colors.windowText;
    // The boxes' edges in the text colour: seen on any background.
    theme.bevelDark = colors.windowText;
    theme.bevelLight = colors.windowText;
    theme.caretBack = colors.highlight;
    theme.caretText = colors.highlightText;
    theme.helpBack = colors.window;
    theme.helpText = colors.windowText;
    theme.helpLink = colors.link;
    theme.focusByShape = true;
    return theme;
}

int shownColorScheme(const AppState& st)
{
    return st.desktopContrast.shown ? kHighContrastScheme : st.colorScheme;
}

void applyColorScheme(AppState& st)
{
    const int scheme = shownColorScheme(st);
    if (scheme == kHighContrastScheme && st.desktopContrast.systemColors) {
        st.theme = *st.desktopContrast.systemColors;
        return;
    }
    // No valid number stored: keep the colours there are.
    st.theme = schemeTheme(scheme).value_or(st.theme);
}
