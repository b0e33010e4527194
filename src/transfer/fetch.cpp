#include "transfer/fetch.h"

#include <string>

#include "core/app_state.h"
#include "platform/files.h"
#include "core/screen_ops.h"
#include "core/line_io.h"
#include "transfer/ftp_client.h"
#include "transfer/ftp_script.h"
#include "transfer/kept_edits.h"
#include "transfer/work_files.h"

namespace {

bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

}  // namespace

void fetchPage(AppState& st)
{
    removeFile(localPageCopy(st));
    removeFile(workFile(st, kEditFileName));
    writeFtpScript(st, "Get");
    // A slow server must not look like a dead program.
    showMessage(st, kMessageFetching);

    RemoteStamp stamp;
    runFtpScript(workFile(st, kFtpScriptName), st.tempFolder, workFile(st, kFtpLogName), {},
                 {.stamp = &stamp});
    removeFile(workFile(st, kFtpScriptName));
    st.fetchedSize = stamp.size;
    st.fetchedTime = stamp.time;
    blankMessageArea(st);

    readFetchLog(st);
    removeFile(workFile(st, kFtpLogName));
}

UploadResult uploadPage(AppState& st, ChangedPage policy)
{
    writeFtpScript(st, "Put");
    showMessage(st, kMessageSaving);
    UploadGuard guard;
    guard.fetched = {st.fetchedSize, st.fetchedTime};
    guard.refetchFile = workFile(st, kUneditedFileName);
    guard.decide = [&st, policy](bool refetched) {
        return decideBeforeUpload(st, policy, refetched);
    };
    const FtpOutcome outcome =
        runFtpScript(workFile(st, kFtpScriptName), st.tempFolder, {}, {}, {.guard = &guard});
    removeFile(workFile(st, kFtpScriptName));
    removeFile(guard.refetchFile);
    blankMessageArea(st);
    switch (outcome) {
    case FtpOutcome::Done: return UploadResult::Uploaded;
    case FtpOutcome::PageChanged: return UploadResult::PageChanged;
    case FtpOutcome::PageReadOnly: return UploadResult::ReadOnly;
    case FtpOutcome::UploadCut: return UploadResult::Cut;
    default: return UploadResult::Failed;
    }
}

void settleUpload(AppState& st, UploadResult result)
{
    switch (result) {
    case UploadResult::Uploaded: st.cycleOutcome = CycleOutcome::Uploaded; return;
    case UploadResult::Failed: st.cycleOutcome = CycleOutcome::UploadFailed; break;
    case UploadResult::PageChanged: st.cycleOutcome = CycleOutcome::PageChanged; break;
    case UploadResult::ReadOnly: st.cycleOutcome = CycleOutcome::PageReadOnly; break;
    case UploadResult::Cut: st.cycleOutcome = CycleOutcome::UploadCut; break;
    }
    st.uploadFailed = 1;
    keepFailedUpload(st);
}

void reportFetchFailure(AppState& st)
{
    if (contains(st.getReply, kFetchFailedText))
        showMessage(st, kMessageFetchFailed);
    if (contains(st.getReply, kFileMissingText))
        showMessage(st, kMessageFileMissing);
    st.fetchStatus = kFetchStatusFetchFailed;
}
