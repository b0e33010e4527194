#include "cycle/version_restore.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "cycle/cycle_run.h"
#include "cycle/page_versions.h"
#include "platform/file_compare.h"
#include "platform/files.h"
#include "platform/local_time.h"

namespace fs = std::filesystem;

namespace {

// The version put back last in this run, when the page on the server is
// still that version: a second restore goes one further back from there.
std::vector<fs::path>::const_iterator stepBackFrom(const std::vector<fs::path>& versions,
                                                   const VersionedPage& page,
                                                   const RestoredVersion& last,
                                                   const fs::path& pageNow)
{
    if (last.server != page.server || last.pageFile != page.pageFile)
        return versions.begin();
    const auto restored = std::find_if(versions.begin(), versions.end(), [&](const fs::path& v) {
        return v.filename().string() == last.versionName;
    });
    if (restored == versions.end() || !sameFileBytes(*restored, pageNow))
        return versions.begin();
    return restored + 1;
}

// The newest version, from where a restore starts, that is not the page as
// it is now: a version kept before an upload that then failed equals it.
std::optional<fs::path> versionToRestore(const VersionedPage& page, const fs::path& pageNow,
                                         const RestoredVersion& last)
{
    const std::vector<fs::path> versions = pageVersions(page);
    for (auto version = stepBackFrom(versions, page, last, pageNow); version != versions.end();
         ++version) {
        if (!sameFileBytes(*version, pageNow))
            return *version;
    }
    return std::nullopt;
}

void putVersionBack(CycleRun& run, FtpOutcome fetched, const RestoredVersion& lastRestored)
{
    const WorkFiles& files = run.files;
    if (!canOpenForReading(files.pageCopy)) {
        run.finish(run.fetchFailure(fetched));
        return;
    }
    const VersionedPage page = run.versionedPage();
    const std::optional<fs::path> version = versionToRestore(page, files.pageCopy, lastRestored);
    if (!version) {
        run.finish(CycleOutcome::NoVersion);
        return;
    }
    // Nothing is sent unless the person agrees to this version.
    if (!run.questions().restoreVersion || !run.questions().restoreVersion(versionTime(*version)))
        return;
    // The page as fetched, against which the upload checks.
    if (!replaceFile(files.pageCopy, files.fetchedPage, Durability::WorkFile) ||
        !copyFile(*version, files.pageCopy, FileAccess::OwnerOnly, Durability::WorkFile)) {
        run.finish(CycleOutcome::FileError);
        return;
    }
    // The version itself stays where it is: nothing else to keep.
    switch (run.upload(ChangedPage::Refuse, {})) {
    case UploadResult::Uploaded:
        run.noteRestored({page.server, page.pageFile, version->filename().string()});
        run.finish(CycleOutcome::Restored);
        return;
    case UploadResult::Failed: run.finish(CycleOutcome::UploadFailed); return;
    case UploadResult::PageChanged: run.finish(CycleOutcome::PageChanged); return;
    case UploadResult::ReadOnly: run.finish(CycleOutcome::PageReadOnly); return;
    case UploadResult::Cut: run.finish(CycleOutcome::UploadCut); return;
    case UploadResult::Cancelled: run.finish(CycleOutcome::Cancelled); return;
    }
}

}  // namespace

std::string versionTime(const fs::path& version)
{
    // The version's own time is when it went up on the server (or, where the
    // server gave no time, when it was fetched).
    if (const std::optional<long long> written = writtenTime(version))
        return localDayAndTime(*written);
    // Else its name: "yyyymmdd-hhmmss", maybe with "-nn" after it.
    const std::string name = version.filename().string();
    if (name.size() < 15 || name[8] != '-')
        return name.substr(0, 14);
    return name.substr(6, 2) + "-" + name.substr(4, 2) + " " + name.substr(9, 2) + ":" +
           name.substr(11, 2) + ":" + name.substr(13, 2);
}

std::string restoreQuestion(std::string_view when)
{
    std::string question = "Versie " + std::string(when) + " terug? (j/n)";
    question.resize(34, ' ');
    return question;
}

void restorePreviousVersion(CycleRun& run, const RestoredVersion& lastRestored)
{
    if (pageVersions(run.versionedPage()).empty()) {
        run.finish(CycleOutcome::NoVersion);
        return;
    }
    const FtpOutcome fetched = run.fetch();
    putVersionBack(run, fetched, lastRestored);
    removeFile(run.files.pageCopy);
    removeFile(run.files.fetchedPage);
}
