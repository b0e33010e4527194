/*
 * Switches the preview of the current profile by reading its stored entry, flipping it and writing
 * it back. When it goes on and no address is known, a box over the form asks for one, starting
 * from a guess. The form is drawn again before the answer is looked at, so going back leaves no
 * trace of the box. The cursor's place is taken at the start and given back on both ways out.
 */
#include "dialogs/preview_switch.h"

#include <optional>
#include <string>
#include <string_view>

#include "core/app_state.h"
#include "core/form_layout.h"
#include "core/messages.h"
#include "core/screen_ops.h"
#include "dialogs/input_editor.h"
#include "dialogs/profile_view.h"
#include "screen/form.h"
#include "screen/text_screen.h"
#include "settings/page_previews.h"
#include "settings/public_address.h"

namespace {

// The address box over the form's help lines: rows 13 to 19.
constexpr int kFirstRow = 13;
constexpr int kLastRow = 19;
constexpr int kFirstColumn = 3;
constexpr int kLastColumn = 70;
constexpr int kInputRow = 16;
constexpr int kInputFirstColumn = 5;
constexpr int kInputLastColumn = 68;

constexpr std::string_view kAddressQuestion = "Webadres van deze pagina";
constexpr std::string_view kAddressKeys =
    "Enter = goed.  Escape = terug (het voorbeeld blijft uit)";

void drawAddressBox(AppState& st)
{
    TextScreen& screen = *st.screen;
    screen.setColors(st.theme.formBack, st.theme.formText);
    const int width = kLastColumn - kFirstColumn + 1;
    for (int row = kFirstRow; row <= kLastRow; ++row) {
        std::string text(static_cast<std::size_t>(width), ' ');
        // Both texts start at column 5, after two blanks. On the other rows the empty view
        // replaces nothing, so each row stays 68 characters wide and wipes the full width of the
        // box.
        const std::string_view line = row == 14   ? kAddressQuestion
                                      : row == 18 ? kAddressKeys
                                                  : std::string_view();
        text.replace(2, line.size(), line);
        screen.moveCursor(row, kFirstColumn);
        screen.writeLine(text);
    }
    screen.setColors(st.theme.fieldText, st.theme.fieldBack);
    screen.moveCursor(kInputRow, kInputFirstColumn);
    screen.writeLine(std::string(kInputLastColumn - kInputFirstColumn + 1, ' '));
}

// The address as typed: nothing when the person went back (or closed the
// window: `closing` is then set).
std::optional<std::string> askAddress(AppState& st, std::string address, bool& closing)
{
    drawAddressBox(st);
    for (;;) {
        // Another key goes round again with the same address, without drawing the box anew.
        const FieldEditEnd edit =
            editField(st, address, kInputFirstColumn, kInputLastColumn, kInputRow);
        switch (edit.exit) {
        case FieldExit::Enter: return address;
        case FieldExit::Close: closing = true; return std::nullopt;
        case FieldExit::Escape: return std::nullopt;
        default: break;  // other keys do nothing here
        }
    }
}

void redrawForm(AppState& st)
{
    // The empty form has to come first: showCurrentProfile then fills its boxes and leaves the
    // cursor in the server box.
    drawForm(st);
    showCurrentProfile(st);
}

}  // namespace

PreviewProfileKey previewKeyOf(const AppState& st)
{
    return {st.profile.server, st.profile.userName, st.profile.pageFile, st.profile.fieldId};
}

PreviewSwitch switchPreview(AppState& st)
{
    TextScreen& screen = *st.screen;
    const int row = screen.cursorRow();
    const int column = screen.cursorColumn();
    const auto file = pagePreviewsFile(st.appDataFolder);
    // Taken before the question, because redrawForm loads the profile again: the entry is written
    // under the same key it was read with.
    const PreviewProfileKey key = previewKeyOf(st);
    PagePreview preview = readPagePreview(file, key);
    preview.on = !preview.on;
    if (preview.on && preview.publicAddress.empty()) {
        bool closing = false;
        const std::optional<std::string> address =
            askAddress(st, guessPublicAddress(st.profile.server, st.profile.pageFile), closing);
        redrawForm(st);
        // An empty address counts as going back: nothing is written, and the stored entry keeps
        // the state it had.
        if (!address || address->empty()) {
            screen.moveCursor(row, column);
            return closing ? PreviewSwitch::Close : PreviewSwitch::Done;
        }
        preview.publicAddress = *address;
    }
    if (writePagePreview(file, key, preview))
        showMessage(st, preview.on ? kMessagePreviewOn : kMessagePreviewOff);
    else
        showMessage(st, kMessagePreviewNotKept);
    screen.moveCursor(row, column);
    return PreviewSwitch::Done;
}
