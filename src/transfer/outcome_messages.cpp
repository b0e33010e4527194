#include "transfer/outcome_messages.h"

#include "core/screen_ops.h"
#include "transfer/editor_run.h"
#include "transfer/fetch.h"
#include "transfer/kept_edits.h"

std::string_view outcomeText(CycleOutcome outcome)
{
    switch (outcome) {
    case CycleOutcome::Uploaded: return kMessageUploaded;
    case CycleOutcome::Unchanged: return kMessageUnchanged;
    case CycleOutcome::PageChanged: return kMessagePageChanged;
    case CycleOutcome::PageReadOnly: return kMessagePageReadOnly;
    case CycleOutcome::UploadCut: return kMessageUploadCut;
    case CycleOutcome::UploadFailed:
    case CycleOutcome::FileError: return kMessageUploadFailed;
    case CycleOutcome::FetchFailed: return kMessageFetchFailed;
    case CycleOutcome::FileMissing: return kMessageFileMissing;
    case CycleOutcome::EditorFailed: return kMessageEditorFailed;
    case CycleOutcome::None:
    case CycleOutcome::LoginFailed:
    case CycleOutcome::FieldMissing: return {};
    }
    return {};
}

void reportOutcomeText(AppState& st, std::string_view text)
{
    st.outcomeMessage = std::string(text);
    if (!text.empty())
        showMessage(st, text);
}

void reportCycleOutcome(AppState& st)
{
    reportOutcomeText(st, outcomeText(st.cycleOutcome));
}

void showLastOutcome(AppState& st)
{
    if (!st.outcomeMessage.empty())
        showMessage(st, st.outcomeMessage);
}
