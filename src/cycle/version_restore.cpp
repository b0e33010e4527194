#include "cycle/version_restore.h"

#include <filesystem>
#include <optional>

#include "core/app_state.h"
#include "core/messages.h"
#include "cycle/cycle_run.h"
#include "cycle/outcome.h"
#include "cycle/page_versions.h"
#include "platform/file_compare.h"
#include "platform/files.h"
#include "settings/profile_store.h"

namespace fs = std::filesystem;

namespace {

// The newest version that is not the page as it is now: a version kept
// before an upload that then failed equals the page on the server.
std::optional<fs::path> versionToRestore(const VersionedPage& page, const fs::path& pageNow)
{
    for (const fs::path& version : pageVersions(page)) {
        if (!sameFileBytes(version, pageNow))
            return version;
    }
    return std::nullopt;
}

void putVersionBack(CycleRun& run, FtpOutcome fetched)
{
    const WorkFiles& files = run.files;
    if (!canOpenForReading(files.pageCopy)) {
        run.finish(earlyOutcome(fetched, run.st.lastCycle.fetchStatus));
        return;
    }
    const std::optional<fs::path> version = versionToRestore(run.versionedPage(), files.pageCopy);
    if (!version) {
        run.finish(CycleOutcome::Unchanged, kMessageNoVersion);
        return;
    }
    // The page as fetched, against which the upload checks.
    if (!replaceFile(files.pageCopy, files.fetchedPage, Durability::WorkFile) ||
        !copyFile(*version, files.pageCopy, FileAccess::OwnerOnly, Durability::WorkFile)) {
        run.finish(CycleOutcome::FileError);
        return;
    }
    // The version itself stays where it is: nothing else to keep.
    switch (run.upload(ChangedPage::Refuse, {})) {
    case UploadResult::Uploaded: run.finish(CycleOutcome::Uploaded, kMessageRestored); return;
    case UploadResult::Failed: run.finish(CycleOutcome::UploadFailed); return;
    case UploadResult::PageChanged: run.finish(CycleOutcome::PageChanged); return;
    case UploadResult::ReadOnly: run.finish(CycleOutcome::PageReadOnly); return;
    case UploadResult::Cut: run.finish(CycleOutcome::UploadCut); return;
    }
}

}  // namespace

void restorePreviousVersion(AppState& st, Progress& progress, const std::function<bool()>& confirm)
{
    st.lastCycle.editKept = false;
    st.lastCycle.outcome = CycleOutcome::None;
    st.lastCycle.outcomeMessage.clear();
    loadCurrentProfile(st);
    CycleRun run(st, progress, {st.server, st.userName, st.password, st.pageFile, st.fieldId});
    if (pageVersions(run.versionedPage()).empty()) {
        run.finish(CycleOutcome::None, kMessageNoVersion);
        return;
    }
    if (!confirm())
        return;
    const FtpOutcome fetched = run.fetch();
    putVersionBack(run, fetched);
    removeFile(run.files.pageCopy);
    removeFile(run.files.fetchedPage);
}
