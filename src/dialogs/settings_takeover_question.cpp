/*
 * Builds the question screen from top to bottom, then blocks until an answer arrives. Nothing is
 * taken over here: the caller gets only the bool and acts on it.
 */
#include "dialogs/settings_takeover_question.h"

#include "core/app_state.h"
#include "screen/key_names.h"
#include "screen/key_wait.h"
#include "screen/text_screen.h"

namespace {

constexpr int kMargin = 3;
constexpr std::size_t kWidth = kScreenColumns - 2 * kMargin;
constexpr int kFirstChangeRow = 7;
constexpr int kLastChangeRow = 17;

void writeAt(TextScreen& screen, int row, std::string_view text)
{
    screen.moveCursor(row, kMargin + 1);
    screen.writeLine(text.substr(0, kWidth));
}

}  // namespace

std::string takeOverQuestion(std::string_view folder)
{
    const std::string_view before = "Instellingen uit ";
    const std::string_view after = " overnemen? (j/n)";
    // On 72 columns kWidth is 66 and the fixed words take 17 each, leaving 32 for the folder. A
    // longer one keeps its last 29 characters after three dots.
    const std::size_t room = kWidth - before.size() - after.size();
    std::string shown(folder);
    if (shown.size() > room)
        shown = "..." + shown.substr(shown.size() - (room - 3));
    return std::string(before) + shown + std::string(after);
}

bool askToTakeOverSettings(AppState& st, std::string_view folder,
                           const std::vector<std::string>& changes)
{
    TextScreen& screen = *st.screen;
    screen.setColors(st.theme.formText, st.theme.formBack);
    screen.clearScreen();
    writeAt(screen, 3, takeOverQuestion(folder));
    writeAt(screen, 5, "Daarmee verdwijnen of wijzigen deze profielen:");
    int row = kFirstChangeRow;
    for (std::size_t i = 0; i < changes.size(); ++i, ++row) {
        // Rows 7 to 17 hold eleven changes. With twelve, row 17 says "en nog 2 andere", counting
        // the one it displaces. The break skips the loop's own step, so row is raised by hand and
        // the closing lines keep their distance.
        if (row == kLastChangeRow && i + 1 < changes.size()) {
            writeAt(screen, row, "  en nog " + std::to_string(changes.size() - i) + " andere");
            ++row;
            break;
        }
        writeAt(screen, row, "  " + changes[i]);
    }
    writeAt(screen, row + 1, "De huidige instellingen worden eerst bewaard in de map");
    writeAt(screen, row + 2, "vorige-instellingen. n laat beide zoals ze zijn.");
    // Other keys are ignored and the wait goes on.
    for (;;) {
        const std::string key = waitForKey(screen);
        const bool yes = key == "j" || key == "J";
        if (yes || key == "n" || key == "N" || keyName(key) == KeyName::Escape ||
            keyName(key) == KeyName::Close) {
            screen.clearScreen();
            return yes;
        }
    }
}
