#include "dialogs/profile_deletion.h"

#include <optional>
#include <string>

#include "core/app_state.h"
#include "core/form_layout.h"
#include "core/line_io.h"
#include "dialogs/profile_view.h"
#include "dialogs/question_box.h"
#include "screen/text_screen.h"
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
    state.profile = {};
    state.passwordClear.clear();
    state.profileEdited = 0;
}

// Removes the current record; true when none is left.
bool removeCurrentRecord(AppState& state)
{
    bool noneLeft = false;
    const RecordLayout layout = readLayout(state);
    const bool removed = rewriteSettings(state, [&](LineReader& in, LineWriter& out) {
        return copyWithoutCurrentRecord(in, out, layout);
    });
    if (removed) {
        const std::optional<int> next = recordAfterRemoval(layout);
        if (!next) {
            noneLeft = true;
            forgetCurrentProfile(state);
        } else if (*next == 0) {
            state.profileLine = 1;
        }
    }
    countProfileLines(state);
    return noneLeft;
}

}  // namespace

DeletionResult deleteCurrentProfile(AppState& state)
{
    if (readLayout(state).records == 0)
        return DeletionResult::NoProfiles;
    const bool noneLeft = askYesNo(state, kDeletionQuestion) && removeCurrentRecord(state);
    showCurrentProfile(state);
    // Writing the profile may have painted over the frames the box covered.
    redrawCoveredFrames(state);
    state.screen->moveCursor(kFirstValueRow, kValueColumn);
    return noneLeft ? DeletionResult::NoneLeft : DeletionResult::ProfilesLeft;
}
