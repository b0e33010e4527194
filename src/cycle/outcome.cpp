/*
 * Translates the way a cycle ended into a message for the person and an exit code for the command
 * line. Both public functions read the same table in reportOf, so the text and the code for an
 * outcome are set in one place. outcomeMessage then swaps some messages for a variant that says
 * the edited text was kept; the exit code does not depend on that.
 */
#include "cycle/outcome.h"

#include "core/exit_codes.h"
#include "core/messages.h"

namespace {

struct OutcomeReport {
    // Only a view, so it must refer to text that outlives the report, as the message constants do.
    std::string_view message;
    int exitCode;
};

OutcomeReport reportOf(CycleOutcome outcome)
{
    // There is no default, so that a compiler can warn when a new outcome has no case. Such an
    // outcome would leave the switch like None and be reported as a failure without a message.
    switch (outcome) {
    case CycleOutcome::Uploaded: return {kMessageUploaded, kExitDone};
    case CycleOutcome::Unchanged: return {kMessageUnchanged, kExitDone};
    case CycleOutcome::FetchFailed: return {kMessageFetchFailed, kExitFetchFailed};
    case CycleOutcome::LoginFailed: return {kMessageLoginFailed, kExitLoginFailed};
    case CycleOutcome::FileMissing: return {kMessageFileMissing, kExitFileMissing};
    // This outcome and the next three share one exit code: a script learns that the field could
    // not be used, and only the message tells why.
    case CycleOutcome::PageEmpty: return {kMessagePageEmpty, kExitFieldMissing};
    case CycleOutcome::NoMarkers: return {kMessageNoMarkers, kExitFieldMissing};
    case CycleOutcome::FieldMissing: return {kMessageFieldMissing, kExitFieldMissing};
    case CycleOutcome::FieldUnclosed: return {kMessageFieldUnclosed, kExitFieldMissing};
    case CycleOutcome::EditorFailed: return {kMessageEditorFailed, kExitEditorFailed};
    case CycleOutcome::EditNotFinished: return {kMessageEditNotFinished, kExitEditorFailed};
    case CycleOutcome::EditorEndedAtOnce: return {kMessageEditorEndedAtOnce, kExitEditorFailed};
    case CycleOutcome::UploadFailed: return {kMessageUploadFailed, kExitUploadFailed};
    case CycleOutcome::PageReadOnly: return {kMessagePageReadOnly, kExitUploadFailed};
    case CycleOutcome::UploadCut: return {kMessageUploadCut, kExitUploadFailed};
    case CycleOutcome::PageChanged: return {kMessagePageChanged, kExitPageChanged};
    // Has the message of a failed upload but an exit code of its own, so only the exit code tells
    // the two apart.
    case CycleOutcome::FileError: return {kMessageUploadFailed, kExitFileError};
    case CycleOutcome::CertificateNotTrusted:
        return {kMessageCertificateNotTrusted, kExitCertificateNotTrusted};
    case CycleOutcome::CertificateRefused:
        return {kMessageCertificateRefused, kExitCertificateNotTrusted};
    case CycleOutcome::TlsNotOffered: return {kMessageTlsNotOffered, kExitTlsNotOffered};
    case CycleOutcome::HostKeyNotTrusted:
        return {kMessageHostKeyUnknown, kExitCertificateNotTrusted};
    case CycleOutcome::HostKeyChanged: return {kMessageHostKeyChanged, kExitCertificateNotTrusted};
    case CycleOutcome::HostKeyRefused: return {kMessageHostKeyRefused, kExitCertificateNotTrusted};
    case CycleOutcome::SftpOnly: return {kMessageSftpOnly, kExitFetchFailed};
    case CycleOutcome::Restored: return {kMessageRestored, kExitDone};
    // Counts as done: with no version to put back, nothing had to go up.
    case CycleOutcome::NoVersion: return {kMessageNoVersion, kExitDone};
    case CycleOutcome::NotSentAfterPreview: return {kMessagePreviewDeclined, kExitNotSent};
    case CycleOutcome::PreviewNotShown: return {kMessagePreviewNotShown, kExitNotSent};
    case CycleOutcome::PreviewNeedsTerminal: return {kMessagePreviewNeedsTerminal, kExitNotSent};
    // Only the window has Escape; nothing was sent, as with a failed fetch.
    case CycleOutcome::Cancelled: return {kMessageCancelled, kExitFetchFailed};
    case CycleOutcome::PageTooLarge: return {kMessagePageTooLarge, kExitFetchFailed};
    case CycleOutcome::PageIncomplete: return {kMessagePageIncomplete, kExitFetchFailed};
    case CycleOutcome::None: break;
    }
    // A cycle that never said how it ended did not succeed.
    return {{}, kExitFileError};
}

}  // namespace

std::string_view outcomeMessage(CycleOutcome outcome, bool editKept)
{
    // Comparing the message instead of the outcome makes the kept variant below serve both
    // UploadFailed and FileError, which share that message. Outcomes that are not tested for here,
    // such as PageReadOnly, keep their usual message even when `editKept` is true.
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

// None gives kExitFileError, never kExitDone, so a run that forgot to set its outcome is not taken
// for a success.
int exitCodeFor(CycleOutcome outcome)
{
    return reportOf(outcome).exitCode;
}
