#include "dialogs/profile_deletion.h"

#include <optional>
#include <string>

#include "core/app_state.h"
#include "screen/question_box.h"
#include "screen/text_screen.h"
#include "core/line_io.h"
#include "settings/profile_store.h"
#include "settings/record_removal.h"
#include "settings/settings_file.h"

namespace {

constexpr const char* kDeletionQuestion = "    Dit profiel wissen?  (j/n)    ";

RecordLayout readLayout(const AppState& state)
{
    LineReader in(settingsFile(state));
    return readRecordLayout(in);
}

// With no profile left nothing may stay of the deleted one: not on the
// rebuilt form, not for the next fetch, not in a profile typed next.
void forgetCurrentProfile(AppState& state)
{
    for (int i = 1; i <= 5; ++i)
        state.profileEntry(i).clear();
    state.passwordClear.clear();
    state.fieldsPresent.clear();
    state.profileEdited = 0;
}

// Removes the current record; sets formRebuild to -1 when none is left.
void removeCurrentRecord(AppState& state)
{
    state.formRebuild = 0;
    const RecordLayout layout = readLayout(state);
    const bool removed = rewriteSettings(state, [&](LineReader& in, LineWriter& out) {
        return copyWithoutCurrentRecord(in, out, layout);
    });
    if (removed) {
        const std::optional<int> next = recordAfterRemoval(layout);
        if (!next) {
            state.formRebuild = -1;
            forgetCurrentProfile(state);
        } else if (*next == 0)
            state.profileLine = 1;
    }
    countProfileLines(state);
}

}  // namespace

void deleteCurrentProfile(AppState& state)
{
    TextScreen& screen = *state.screen;
    state.formRebuild = readLayout(state).records == 0 ? -1 : 0;
    state.lineBuffer2.clear();
    for (int column = 22; column <= 70; ++column)
        state.lineBuffer2 += static_cast<char>(screen.charAt(11, column));
    if (state.formRebuild == -1)
        return;

    drawQuestionBox(state, kDeletionQuestion);
    screen.setColors(state.colorFormText, state.colorFormBack);
    state.lineBuffer = waitForAnswer(state);
    removeQuestionBox(state);

    if (state.lineBuffer == "j" || state.lineBuffer == "J")
        removeCurrentRecord(state);

    loadCurrentProfile(state);
    state.lineBuffer = "";
    screen.moveCursor(3, 21);
    if (state.formRebuild == -1)
        state.lineBuffer = Key::Escape;
    redrawCoveredFrames(state);
}
