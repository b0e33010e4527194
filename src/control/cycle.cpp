#include "control/cycle.h"

#include <cctype>
#include <optional>

#include "core/app_state.h"
#include "dialogs/profile_view.h"
#include "platform/files.h"
#include "settings/profile_store.h"
#include "transfer/editor_run.h"
#include "transfer/lost_update.h"
#include "transfer/fetch.h"
#include "transfer/ftp_log.h"
#include "transfer/field_extraction.h"
#include "transfer/kept_edits.h"
#include "transfer/merge.h"
#include "transfer/outcome_messages.h"
#include "transfer/whole_document.h"
#include "transfer/work_files.h"

namespace {

void takeProfile(AppState& st)
{
    if (isAccountForm(st)) {
        st.server = st.arguments[0];
        st.userName = st.arguments[1];
        st.password = st.arguments[2];
        st.pageFile = st.arguments[3];
        st.fieldId = upperCase(st.arguments[4]);
        return;
    }
    showCurrentProfile(st, st.commandLineMode() ? ProfileView::NumberAndStatus : ProfileView::Form);
    st.fieldId = upperCase(st.commandLineMode() ? st.argumentText : st.fieldId);
}

// The editor, then the edited field back into the page, which goes up when
// it changed.
void editAndPutBack(AppState& st)
{
    const auto editFile = workFile(st, kEditFileName);
    const auto unedited = workFile(st, kUneditedFileName);
    const bool kept = keepUneditedCopy(editFile, unedited);
    if (!runEditor(st)) {
        removeFile(unedited);
        reportEditorFailure(st);
        return;
    }
    // The way back from the edit lines is not exact for every field (a lone
    // "<br>" line, an empty field): a field the user did not touch must not
    // change the page.
    const bool untouched = kept && sameFileBytes(editFile, unedited);
    removeFile(unedited);
    if (untouched) {
        st.cycleOutcome = CycleOutcome::Unchanged;
        return;
    }
    normaliseEditFile(st);
    const std::optional<PageComparison> comparison = rebuildPage(st);
    if (!comparison) {
        // The page cannot be rebuilt here: keep the edited text.
        st.uploadFailed = 1;
        st.cycleOutcome = CycleOutcome::FileError;
        keepFailedUpload(st);
        return;
    }
    installRebuiltPage(st, *comparison);
}

}  // namespace

// A cycle that ended before the editor leaves its reason in the replies of
// the log and in fetchStatus.
void settleEarlyOutcome(AppState& st)
{
    if (st.cycleOutcome != CycleOutcome::None)
        return;
    const auto has = [](const std::string& text, const char* part) {
        return text.find(part) != std::string::npos;
    };
    if (loginWasRefused(st))
        st.cycleOutcome = CycleOutcome::LoginFailed;
    else if (has(st.getReply, kFileMissingText))
        st.cycleOutcome = CycleOutcome::FileMissing;
    else if (st.getReply != "quit")
        st.cycleOutcome = CycleOutcome::FetchFailed;
    else if (st.fetchStatus != kFetchStatusNone)
        st.cycleOutcome = CycleOutcome::FieldMissing;
    else
        st.cycleOutcome = CycleOutcome::FetchFailed;
}

bool isAccountForm(const AppState& st)
{
    return st.commandLineMode() && st.arguments.size() >= 5 && st.arguments[4].size() == 1;
}

std::string upperCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

void runCycle(AppState& st)
{
    st.uploadFailed = 0;
    st.cycleOutcome = CycleOutcome::None;
    st.outcomeMessage.clear();
    takeProfile(st);
    // The copy of the page fetched last goes like that of this page in
    // fetchPage, also when the profile names another page now; the shutdown
    // removes the one fetched now.
    if (!st.fetchedPageFile.empty())
        removeFile(fileInFolder(st.tempFolder, localPageName(st.fetchedPageFile)));
    st.fetchedPageFile = st.pageFile;
    fetchPage(st);
    if (st.wholeDocumentMode == 1) {
        wholeDocumentCycle(st);
        settleEarlyOutcome(st);
        reportCycleOutcome(st);
        return;
    }

    const auto length = extractField(st);
    recordFieldsPresent(st);
    if (length == 0) {
        reportMissingField(st);
        settleEarlyOutcome(st);
        reportCycleOutcome(st);
        return;
    }
    editAndPutBack(st);
    // The fields present are stored in the profile; the form's status line
    // shows them when the profile is loaded next. The outcome has the last
    // word here.
    if (st.cycleOutcome != CycleOutcome::EditorFailed)
        reportFieldsPresent(st);
    reportCycleOutcome(st);
}
