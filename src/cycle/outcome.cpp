#include "cycle/outcome.h"

#include "core/messages.h"

namespace {

struct OutcomeReport {
    std::string_view message;
    int exitCode;
};

OutcomeReport reportOf(CycleOutcome outcome)
{
    switch (outcome) {
    case CycleOutcome::Uploaded: return {kMessageUploaded, 0};
    case CycleOutcome::Unchanged: return {kMessageUnchanged, 0};
    case CycleOutcome::FetchFailed: return {kMessageFetchFailed, 2};
    case CycleOutcome::LoginFailed: return {kMessageLoginFailed, 3};
    case CycleOutcome::FileMissing: return {kMessageFileMissing, 4};
    case CycleOutcome::FieldMissing: return {{}, 5};
    case CycleOutcome::EditorFailed: return {kMessageEditorFailed, 6};
    case CycleOutcome::EditNotFinished: return {kMessageEditNotFinished, 6};
    case CycleOutcome::EditorEndedAtOnce: return {kMessageEditorEndedAtOnce, 6};
    case CycleOutcome::UploadFailed: return {kMessageUploadFailed, 7};
    case CycleOutcome::PageReadOnly: return {kMessagePageReadOnly, 7};
    case CycleOutcome::UploadCut: return {kMessageUploadCut, 7};
    case CycleOutcome::PageChanged: return {kMessagePageChanged, 8};
    case CycleOutcome::FileError: return {kMessageUploadFailed, 9};
    case CycleOutcome::CertificateNotTrusted: return {kMessageCertificateNotTrusted, 11};
    case CycleOutcome::TlsNotOffered: return {kMessageTlsNotOffered, 12};
    case CycleOutcome::HostKeyNotTrusted: return {kMessageHostKeyUnknown, 11};
    case CycleOutcome::SftpOnly: return {kMessageSftpOnly, 2};
    case CycleOutcome::NotSentAfterPreview: return {kMessagePreviewDeclined, 13};
    case CycleOutcome::PreviewNotShown: return {kMessagePreviewNotShown, 13};
    case CycleOutcome::PreviewNeedsTerminal: return {kMessagePreviewNeedsTerminal, 13};
    // Only the window has Escape; nothing was sent, as with a failed fetch.
    case CycleOutcome::Cancelled: return {kMessageCancelled, 2};
    case CycleOutcome::PageTooLarge: return {kMessagePageTooLarge, 2};
    case CycleOutcome::PageIncomplete: return {kMessagePageIncomplete, 2};
    case CycleOutcome::None: break;
    }
    // A cycle that never said how it ended did not succeed.
    return {{}, 9};
}

}  // namespace

std::string_view outcomeMessage(CycleOutcome outcome, bool editKept)
{
    const std::string_view message = reportOf(outcome).message;
    // The person must know the text is not lost, and where to get it back.
    if (editKept && message == kMessageUploadFailed)
        return kMessageUploadFailedKept;
    if (editKept && outcome == CycleOutcome::EditNotFinished)
        return kMessageEditStoppedKept;
    if (editKept && outcome == CycleOutcome::EditorEndedAtOnce)
        return kMessageEditorEndedAtOnceKept;
    if (editKept && message == kMessageCancelled)
        return kMessageCancelledKept;
    return message;
}

int exitCodeFor(CycleOutcome outcome)
{
    return reportOf(outcome).exitCode;
}
