/*
 * Paints a loaded profile onto the form: values in the boxes, then number and status.
 * showCurrentProfile loads and shows in one step, while showLoadedProfile takes a result the
 * caller already has. The steps share the screen's current colours, so their order matters: values
 * use the colours found on entry, and number and status use the form's.
 */
#include "dialogs/profile_view.h"

#include <string>
#include <string_view>

#include "core/app_state.h"
#include "core/form_layout.h"
#include "screen/text_screen.h"

namespace {

const std::string kStoredPasswordStars = "********";

void showValues(AppState& st)
{
    TextScreen& screen = *st.screen;
    const std::string blanks(kValueWidth, ' ');
    for (int row : {kServerRow, kUserNameRow, kPageFileRow}) {
        screen.moveCursor(row, kValueColumn);
        // Blanks go first so that a shorter value leaves no end of a longer one behind.
        screen.write(blanks);
        screen.moveCursor(row, kValueColumn);
        screen.write(std::string_view(valueOfRow(st.profile, row)).substr(0, kValueWidth));
    }
    // The stars stand for any stored password; the rest of the box is blank.
    screen.moveCursor(kPasswordRow, kValueColumn);
    screen.write(kStoredPasswordStars);
    screen.writeLine(std::string(kValueWidth - kStoredPasswordStars.size(), ' '));
    screen.moveCursor(kFieldLetterRow, kValueColumn);
    screen.write(" ");
    screen.moveCursor(kFieldLetterRow, kValueColumn);
    screen.write(st.profile.fieldId);
}

// Leaves the form's colours set.
void writeNumber(TextScreen& screen, const Theme& theme, int number)
{
    // Number 12 gives "12" and three blanks, cut to four cells.
    const std::string text = std::to_string(number) + "   ";
    screen.setColors(theme.formText, theme.formBack);
    screen.moveCursor(kNumberRow, kNumberColumn);
    screen.write(text.substr(0, 4));
}

void showStatus(TextScreen& screen, std::string_view status)
{
    screen.moveCursor(kMessageRow, kMessageColumn);
    // An empty status writes no cells, so the message already there stays in view.
    screen.write(status.substr(0, kMessageWidth));
}

}  // namespace

void showLoadedProfile(AppState& st, const std::optional<LoadedProfile>& loaded, ProfileView view)
{
    // A run without any screen has nowhere to show it.
    if (!st.screen)
        return;
    TextScreen& screen = *st.screen;
    if (loaded) {
        if (view == ProfileView::Form) {
            // Sets no colours itself: the caller must have left those of the input boxes in force.
            showValues(st);
            // The stars hide which password is stored, so the typed-password value has to be set
            // to it here.
            st.passwordClear = st.profile.password;
        }
        // Must come before the status, which is written in the form's colours this call leaves
        // set.
        writeNumber(screen, st.theme, loaded->number);
        showStatus(screen, loaded->status);
        screen.setColors(st.theme.fieldText, st.theme.fieldBack);
    }
    // Outside the test for a loaded profile, so the cursor also goes to the server box when there
    // is none.
    if (view == ProfileView::Form)
        screen.moveCursor(kFirstValueRow, kValueColumn);
}

void showCurrentProfile(AppState& st, ProfileView view)
{
    const std::optional<LoadedProfile> loaded = loadCurrentProfile(st);
    showLoadedProfile(st, loaded, view);
}

void showProfileNumber(TextScreen& screen, const Theme& theme, int number)
{
    writeNumber(screen, theme, number);
    screen.setColors(theme.fieldText, theme.fieldBack);
}
