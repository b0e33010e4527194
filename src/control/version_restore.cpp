/*
 * Puts an earlier kept version of the current profile's page back on the server. The entry point
 * resets the outcome fields, loads the profile and asks; after a yes it fetches the page, lets
 * putVersionBack swap in the version and upload it, and deletes the two work files. The steps pass
 * their results on through AppState and those files, so their order matters.
 */
#include "control/version_restore.h"

#include <filesystem>
#include <optional>

#include "core/app_state.h"
#include "control/cycle.h"
#include "platform/files.h"
#include "screen/question_box.h"
#include "settings/profile_store.h"
#include "transfer/fetch.h"
#include "transfer/lost_update.h"
#include "transfer/outcome_messages.h"
#include "transfer/page_versions.h"
#include "transfer/work_files.h"

namespace fs = std::filesystem;

namespace {

// The newest version that is not the page as it is now: a version kept
// before an upload that then failed equals the page on the server.
std::optional<fs::path> versionToRestore(const AppState& st, const fs::path& pageNow)
{
    for (const fs::path& version : pageVersions(st)) {
        if (!sameFileBytes(version, pageNow))
            return version;
    }
    return std::nullopt;
}

void putVersionBack(AppState& st)
{
    const fs::path pageCopy = localPageCopy(st);
    // Whether the fetch worked is read from the page copy: when it cannot be opened, there is
    // nothing to compare or replace.
    if (!canOpenForReading(pageCopy)) {
        settleEarlyOutcome(st);
        reportCycleOutcome(st);
        return;
    }
    const std::optional<fs::path> version = versionToRestore(st, pageCopy);
    if (!version) {
        st.cycleOutcome = CycleOutcome::Unchanged;
        reportOutcomeText(st, kMessageNoVersion);
        return;
    }
    // wexel.bak is the page as fetched, against which the upload checks.
    const fs::path fetched = workFile(st, kFetchedPageName);
    // The order counts: copying the version first would overwrite the fetched page before it was
    // kept. When the first step fails, the second is not tried.
    if (!replaceFile(pageCopy, fetched, Durability::WorkFile) ||
        !copyFile(*version, pageCopy, FileAccess::OwnerOnly, Durability::WorkFile)) {
        st.cycleOutcome = CycleOutcome::FileError;
        reportCycleOutcome(st);
        return;
    }
    // With Refuse, a page changed since the fetch is reported as PageChanged.
    switch (uploadPage(st, ChangedPage::Refuse)) {
    case UploadResult::Uploaded:
        st.cycleOutcome = CycleOutcome::Uploaded;
        reportOutcomeText(st, kMessageRestored);
        return;
    case UploadResult::Failed:
        st.uploadFailed = 1;
        st.cycleOutcome = CycleOutcome::UploadFailed;
        break;
    case UploadResult::PageChanged: st.cycleOutcome = CycleOutcome::PageChanged; break;
    case UploadResult::ReadOnly: st.cycleOutcome = CycleOutcome::PageReadOnly; break;
    case UploadResult::Cut:
        st.uploadFailed = 1;
        st.cycleOutcome = CycleOutcome::UploadCut;
        break;
    }
    // The version itself stays where it is: nothing else to keep.
    reportCycleOutcome(st);
}

}  // namespace

void restorePreviousVersion(AppState& st)
{
    st.uploadFailed = 0;
    st.cycleOutcome = CycleOutcome::None;
    st.outcomeMessage.clear();
    loadCurrentProfile(st);
    // Checked before the question, so nobody is asked about a restore that has nothing to offer.
    if (pageVersions(st).empty()) {
        reportOutcomeText(st, kMessageNoVersion);
        return;
    }
    if (!askYesNo(st, kRestoreQuestion))
        return;
    fetchPage(st);
    putVersionBack(st);
    // Runs after each way out of putVersionBack, early returns included.
    removeFile(localPageCopy(st));
    removeFile(workFile(st, kFetchedPageName));
}
