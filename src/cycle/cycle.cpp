#include "cycle/cycle.h"

#include <cctype>

#include "core/app_state.h"
#include "core/messages.h"
#include "core/progress.h"
#include "cycle/cycle_run.h"
#include "cycle/kept_edits.h"
#include "cycle/outcome.h"
#include "cycle/whole_page_cycle.h"
#include "page/edited_text.h"
#include "page/field_change.h"
#include "page/field_extraction.h"
#include "page/text_encoding.h"
#include "platform/editor_command.h"
#include "platform/file_compare.h"
#include "platform/files.h"
#include "settings/profile_store.h"

namespace {

Account takeAccount(AppState& st)
{
    if (isAccountForm(st)) {
        st.server = st.arguments[0];
        st.userName = st.arguments[1];
        st.password = st.arguments[2];
        st.pageFile = st.arguments[3];
        st.fieldId = upperCase(st.arguments[4]);
    } else {
        loadCurrentProfile(st);
        st.fieldId = upperCase(st.commandLineMode() ? st.argumentText : st.fieldId);
    }
    return {st.server, st.userName, st.password, st.pageFile, st.fieldId};
}

}  // namespace

FieldFile extractForEditing(CycleRun& run, FtpOutcome fetched)
{
    AppState& st = run.st;
    const FieldFile field =
        extractFieldToFile(run.files.pageCopy, run.account.fieldId, run.files.editFile);
    if (field.status == FieldFile::Status::NoPage)
        run.reportFetchFailure(fetched);
    if (field.status == FieldFile::Status::Unterminated) {
        run.say(kMessageFieldUnclosed);
        st.lastCycle.fetchStatus = FetchStatus::KeepMessage;
    }
    st.fieldsPresent = field.fieldsPresent;
    // The account given in full is no profile: nothing of it is stored.
    if (!isAccountForm(st))
        rewriteFieldsPresent(st, field.fieldsPresent == "@" ? "" : field.fieldsPresent);
    if (field.status == FieldFile::Status::NotFound && fetched == FtpOutcome::Done &&
        st.lastCycle.fetchStatus == FetchStatus::None) {
        const bool anyMarker = st.fieldsPresent > "@";
        run.say(anyMarker ? kMessageFieldMissing : kMessageNoMarkers);
        st.lastCycle.fetchStatus = anyMarker ? FetchStatus::FieldMissing : FetchStatus::FetchFailed;
    }
    return field;
}

namespace {

// The text kept from a failed upload of this field, when the person wants
// to go on with it. Asked once: the text stays in the kept-edits folder.
std::optional<std::filesystem::path> keptEditToUse(CycleRun& run)
{
    if (!run.questions().useKeptEdit)
        return std::nullopt;
    const Account& account = run.account;
    const std::optional<std::filesystem::path> kept =
        keptEditFor(run.st.appDataFolder, {account.server, account.pageFile, account.fieldId});
    if (!kept)
        return std::nullopt;
    const bool use = run.questions().useKeptEdit();
    // The page it was made on goes with it into this cycle (without one,
    // sending it asks first).
    removeFile(run.files.keptBase);
    if (use)
        copyFile(keptEditBase(run.st.appDataFolder, *kept), run.files.keptBase,
                 FileAccess::OwnerOnly, Durability::WorkFile);
    forgetKeptEdit(run.st.appDataFolder, *kept);
    return use ? kept : std::nullopt;
}

// A kept text is sent against the page it was made on: the other person's
// changes outside the field are in the page fetched now, and a change of
// the field itself since then is only overwritten when the person says so.
// Else nothing is sent and the text is kept again, with its base.
std::optional<CycleOutcome> checkAgainstKeptBase(CycleRun& run)
{
    const WorkFiles& files = run.files;
    const std::optional<std::string> other =
        otherFieldChange(files.keptBase, files.fetchedPage, run.account.fieldId);
    const auto& sendOver = run.questions().sendOverOtherChange;
    if (other && !(sendOver && sendOver(*other))) {
        run.keepEdit();
        return CycleOutcome::PageChanged;
    }
    run.editBase = files.fetchedPage;
    return std::nullopt;
}

// The editor on the field (or on the kept text `keptText`), the edited field
// back into the page, and the page up when it changed.
CycleOutcome editAndPutBack(CycleRun& run, const std::string& fieldIndent,
                            const std::optional<std::filesystem::path>& keptText)
{
    const WorkFiles& files = run.files;
    run.editBase = keptText ? files.keptBase : files.pageCopy;
    // The editor gets UTF-8 whatever the page's encoding; converted before
    // the unedited copy is kept, so the untouched check compares like with like.
    const std::optional<DetectedEncoding> encoding = detectPageEncodingOfFile(files.pageCopy);
    const bool withMark = editorWantsByteOrderMark();
    if (!encoding || !convertFileForEditor(files.editFile, *encoding, withMark))
        return CycleOutcome::FileError;
    const bool kept = keepUneditedCopy(files.editFile, files.uneditedCopy);
    // The kept text was saved in the page's encoding; against the field as
    // fetched it counts as an edit, also when the person leaves it as it is.
    if (keptText &&
        (!copyFile(*keptText, files.editFile, FileAccess::OwnerOnly, Durability::WorkFile) ||
         !convertFileForEditor(files.editFile, *encoding, withMark))) {
        removeFile(files.uneditedCopy);
        return CycleOutcome::FileError;
    }
    const EditorEnd end = run.runEditor(files.editFile);
    run.progress().pause(500);
    if (end != EditorEnd::Done) {
        removeFile(files.uneditedCopy);
        // What the person saved in an editor window still open is kept, in
        // the page's encoding as a kept edit is, and offered at the next Home.
        if (end != EditorEnd::NotStarted &&
            convertEditFileForPage(files.editFile, *encoding, false))
            run.keepEdit();
        return run.editorOutcome(end);
    }
    // The way back from the edit lines is not exact for every field (a lone
    // "<br>" line, an empty field): a field the user did not touch must not
    // change the page.
    const bool untouched = kept && sameFileBytes(files.editFile, files.uneditedCopy);
    removeFile(files.uneditedCopy);
    if (untouched)
        return CycleOutcome::Unchanged;

    // The text back in the page's encoding, whatever the editor saved it in.
    if (!convertEditFileForPage(files.editFile, *encoding, false)) {
        run.keepEdit();
        return CycleOutcome::FileError;
    }
    normaliseEditFile(files.editFile, files.rebuiltPage);
    const FieldEdit edit{run.account.fieldId, files.editFile, fieldIndent};
    const std::optional<PageComparison> comparison =
        rebuildPage(files.pageCopy, edit, files.rebuiltPage);
    if (!comparison) {
        // The page cannot be rebuilt here: keep the edited text.
        run.keepEdit();
        return CycleOutcome::FileError;
    }
    // The page as fetched stays beside the rebuilt one for the upload's check.
    removeFile(files.fetchedPage);
    replaceFile(files.pageCopy, files.fetchedPage, Durability::WorkFile);
    replaceFile(files.rebuiltPage, files.pageCopy, Durability::WorkFile);
    if (!keptText)
        run.editBase = files.fetchedPage;
    if (*comparison == PageComparison::Unchanged)
        return CycleOutcome::Unchanged;
    if (keptText)
        if (const std::optional<CycleOutcome> refused = checkAgainstKeptBase(run))
            return *refused;
    if (const std::optional<CycleOutcome> held = holdForPreview(run))
        return *held;
    return run.settleUpload(run.upload(ChangedPage::PutFieldIntoNewPage, edit));
}

void fieldCycle(CycleRun& run, FtpOutcome fetched)
{
    AppState& st = run.st;
    const FieldFile field = extractForEditing(run, fetched);
    if (field.status != FieldFile::Status::Found) {
        run.finish(earlyOutcome(fetched, st.lastCycle.fetchStatus));
        return;
    }
    const CycleOutcome outcome = editAndPutBack(run, field.fieldIndent, keptEditToUse(run));
    // The fields present are stored in the profile; the form's status line
    // shows them when the profile is loaded next. The outcome has the last
    // word here.
    if (outcome != CycleOutcome::EditorFailed) {
        if (!isAccountForm(st))
            rewriteFieldsPresent(st, st.fieldsPresent);
        const std::string text = fieldsPresentText(st);
        if (!text.empty())
            run.say(text);
    }
    run.finish(outcome);
}

}  // namespace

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

std::optional<CertificateRefusal> runCycle(AppState& st, Progress& progress,
                                           const CycleQuestions& questions)
{
    st.lastCycle.editKept = false;
    st.lastCycle.outcome = CycleOutcome::None;
    st.lastCycle.outcomeMessage.clear();
    CycleRun run(st, progress, takeAccount(st), questions);
    // The copy of the page fetched last goes like that of this page in the
    // fetch, also when the profile names another page now; the shutdown
    // removes the one fetched now.
    if (!st.lastCycle.fetchedPageFile.empty())
        removeFile(workFilesFor(st.tempFolder, st.lastCycle.fetchedPageFile).pageCopy);
    st.lastCycle.fetchedPageFile = run.account.pageFile;

    const FtpOutcome fetched = run.fetch();
    if (st.wholeDocumentMode) {
        st.wholeDocumentMode = false;
        wholePageCycle(run, fetched);
        return run.refusal();
    }
    fieldCycle(run, fetched);
    return run.refusal();
}
