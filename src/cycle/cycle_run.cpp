#include "cycle/cycle_run.h"

#include "core/messages.h"
#include "core/server_page_name.h"
#include "core/progress.h"
#include "cycle/kept_edits.h"
#include "cycle/outcome.h"
#include "ftp/server_field.h"
#include "page/same_field.h"
#include "platform/file_compare.h"
#include "platform/files.h"

namespace fs = std::filesystem;

FtpRequest ftpRequestFor(const Account& account, FtpVerb verb, const fs::path& localFile)
{
    const ServerParts parts = splitServer(account.server);
    return {.host = parts.host,
            .user = account.userName,
            .password = account.password,
            .folders = parts.folders(),
            .remoteName = serverPageName(account.pageFile),
            .verb = verb,
            .localFile = localFile};
}

namespace {

PageOnServer pageOnServer(const UploadCheck& check, bool refetched)
{
    if (!refetched)
        return PageOnServer::AsFetched;
    const WorkFiles& files = check.files;
    if (sameFileBytes(files.fetchedPage, files.refetchedPage))
        return PageOnServer::SameBytes;
    // Only an edit that may go into a newer page needs its field compared.
    if (check.policy == ChangedPage::PutFieldIntoNewPage &&
        sameFieldText(files.fetchedPage, files.refetchedPage, check.edit.fieldId))
        return PageOnServer::FieldUnchanged;
    return PageOnServer::Changed;
}

}  // namespace

UploadDecision checkBeforeUpload(const UploadCheck& check, bool refetched)
{
    const WorkFiles& files = check.files;
    const fs::path current = refetched ? files.refetchedPage : files.fetchedPage;
    switch (decideLostUpdate(pageOnServer(check, refetched), check.policy)) {
    case LostUpdateAction::Refuse: return UploadDecision::Refuse;
    case LostUpdateAction::PutFieldIntoNewPage:
        // Everything outside the field as it now is on the server.
        if (!rebuildPage(current, check.edit, files.rebuiltPage) ||
            !replaceFile(files.rebuiltPage, files.pageCopy, Durability::WorkFile))
            return UploadDecision::Refuse;
        break;
    case LostUpdateAction::UploadAsIs: break;
    }
    // The safety net; the edit still goes up when it cannot be kept.
    keepPageVersion(check.versions, current);
    return UploadDecision::Upload;
}

CycleRun::CycleRun(AppState& state, Progress& progress, Account acc)
    : st(state), account(std::move(acc)), files(workFilesFor(state.tempFolder, account.pageFile)),
      progress_(progress)
{}

FtpOutcome CycleRun::fetch()
{
    removeFile(files.pageCopy);
    removeFile(files.editFile);
    // A slow server must not look like a dead program.
    say(kMessageFetching);
    const FtpResult result = ftp::run(ftpRequestFor(account, FtpVerb::Get, files.pageCopy));
    blank();
    fetchedStamp_ = result.stamp;
    st.lastCycle.pageFetched = result.outcome == FtpOutcome::Done;
    st.lastCycle.loginRefused = result.outcome == FtpOutcome::LoginRefused;
    return result.outcome;
}

UploadResult CycleRun::upload(ChangedPage policy, const FieldEdit& edit)
{
    say(kMessageSaving);
    const UploadCheck check{files, policy, edit, versionedPage()};
    const UploadGuard guard{
        .fetched = fetchedStamp_,
        .refetchFile = files.refetchedPage,
        .decide = [&check](bool refetched) { return checkBeforeUpload(check, refetched); },
    };
    FtpRequest request = ftpRequestFor(account, FtpVerb::Put, files.pageCopy);
    request.guard = &guard;
    const FtpResult result = ftp::run(request);
    removeFile(files.refetchedPage);
    blank();
    switch (result.outcome) {
    case FtpOutcome::Done: return UploadResult::Uploaded;
    case FtpOutcome::PageChanged: return UploadResult::PageChanged;
    case FtpOutcome::PageReadOnly: return UploadResult::ReadOnly;
    case FtpOutcome::UploadCut: return UploadResult::Cut;
    default: return UploadResult::Failed;
    }
}

CycleOutcome CycleRun::settleUpload(UploadResult result)
{
    if (result == UploadResult::Uploaded)
        return CycleOutcome::Uploaded;
    keepEdit();
    switch (result) {
    case UploadResult::PageChanged: return CycleOutcome::PageChanged;
    case UploadResult::ReadOnly: return CycleOutcome::PageReadOnly;
    case UploadResult::Cut: return CycleOutcome::UploadCut;
    default: return CycleOutcome::UploadFailed;
    }
}

void CycleRun::keepEdit()
{
    st.lastCycle.editKept = true;
    keepFailedUpload(st.appDataFolder, localPageName(account.pageFile), files.pageCopy,
                     files.editFile);
}

void CycleRun::reportFetchFailure(FtpOutcome fetched)
{
    if (fetched == FtpOutcome::Failed)
        say(kMessageFetchFailed);
    if (fetched == FtpOutcome::FileMissing)
        say(kMessageFileMissing);
    st.lastCycle.fetchStatus = FetchStatus::FetchFailed;
}

CycleOutcome CycleRun::editorFailed()
{
    say(kMessageEditorFailed);
    st.lastCycle.fetchStatus = FetchStatus::KeepMessage;
    return CycleOutcome::EditorFailed;
}

bool CycleRun::runEditor(const fs::path& file)
{
    say(kMessageEditorOpen);
    const bool started = runEditorOn(editor(), file, progress_);
    blank();
    return started;
}

EditorChoice CycleRun::editor() const
{
    return {.command = st.editorCommand, .windowMode = !st.commandLineMode()};
}

VersionedPage CycleRun::versionedPage() const
{
    return {st.appDataFolder, account.server, account.pageFile};
}

void CycleRun::say(std::string_view message)
{
    progress_.show(message);
    st.lastCycle.shownMessage = std::string(message);
}

void CycleRun::blank()
{
    progress_.clear();
    st.lastCycle.shownMessage.clear();
}

void CycleRun::finish(CycleOutcome outcome)
{
    finish(outcome, outcomeMessage(outcome));
}

void CycleRun::finish(CycleOutcome outcome, std::string_view message)
{
    st.lastCycle.outcome = outcome;
    st.lastCycle.outcomeMessage = std::string(message);
    if (!message.empty())
        say(message);
}

CycleOutcome earlyOutcome(FtpOutcome fetched, FetchStatus status)
{
    switch (fetched) {
    case FtpOutcome::LoginRefused: return CycleOutcome::LoginFailed;
    case FtpOutcome::FileMissing: return CycleOutcome::FileMissing;
    case FtpOutcome::Done:
        return status != FetchStatus::None ? CycleOutcome::FieldMissing : CycleOutcome::FetchFailed;
    default: break;
    }
    return CycleOutcome::FetchFailed;
}
