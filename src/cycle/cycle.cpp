#include "cycle/cycle.h"

#include "core/progress.h"
#include "cycle/cycle_run.h"
#include "cycle/kept_edits.h"
#include "cycle/version_restore.h"
#include "cycle/whole_page_cycle.h"
#include "page/edited_text.h"
#include "page/field_change.h"
#include "page/field_extraction.h"
#include "page/text_encoding.h"
#include "platform/editor_command.h"
#include "platform/file_compare.h"
#include "platform/files.h"

namespace {

// The outcome of a field cycle that ends before the editor: the page did
// not come, or the field cannot be edited on it.
CycleOutcome extractionOutcome(const CycleRun& run, const FieldFile& field, FtpOutcome fetched)
{
    const bool pageCame = fetched == FtpOutcome::Done;
    switch (field.status) {
    case FieldFile::Status::NoPage:
        return pageCame ? CycleOutcome::PageEmpty : run.fetchFailure(fetched);
    case FieldFile::Status::Unterminated:
        return pageCame ? CycleOutcome::FieldUnclosed : run.fetchFailure(fetched);
    case FieldFile::Status::NotFound:
        if (!pageCame)
            return run.fetchFailure(fetched);
        return field.fieldsPresent > "@" ? CycleOutcome::FieldMissing : CycleOutcome::NoMarkers;
    case FieldFile::Status::EditFileFailed: return CycleOutcome::FileError;
    case FieldFile::Status::Found: break;
    }
    return CycleOutcome::None;
}

// The text kept from a failed upload of this field, when the person wants
// to go on with it. Asked once: the text stays in the kept-edits folder.
std::optional<std::filesystem::path> keptEditToUse(CycleRun& run)
{
    if (!run.questions().useKeptEdit)
        return std::nullopt;
    const Profile& profile = run.profile;
    const std::filesystem::path& appData = run.environment.appDataFolder;
    const std::optional<std::filesystem::path> kept =
        keptEditFor(appData, {profile.server, profile.pageFile, profile.fieldId});
    if (!kept)
        return std::nullopt;
    const bool use = run.questions().useKeptEdit();
    // The page it was made on goes with it into this cycle (without one,
    // sending it asks first).
    removeFile(run.files.keptBase);
    if (use)
        (void)copyFile(keptEditBase(appData, *kept), run.files.keptBase, FileAccess::OwnerOnly,
                       Durability::WorkFile);
    forgetKeptEdit(appData, *kept);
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
        otherFieldChange(files.keptBase, files.fetchedPage, run.profile.fieldId);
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
        return CycleRun::editorOutcome(end);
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
    const FieldEdit edit{run.profile.fieldId, files.editFile, fieldIndent};
    const std::optional<PageComparison> comparison =
        rebuildPage(files.pageCopy, edit, files.rebuiltPage);
    if (!comparison) {
        // The page cannot be rebuilt here: keep the edited text.
        run.keepEdit();
        return CycleOutcome::FileError;
    }
    // The page as fetched stays beside the rebuilt one for the upload's check.
    removeFile(files.fetchedPage);
    if (!replaceFile(files.pageCopy, files.fetchedPage, Durability::WorkFile) ||
        !replaceFile(files.rebuiltPage, files.pageCopy, Durability::WorkFile)) {
        // Without them the check before the upload cannot be made: keep the edit.
        run.keepEdit();
        return CycleOutcome::FileError;
    }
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

void fieldCycle(CycleRun& run)
{
    const FtpOutcome fetched = run.fetch();
    const WorkFiles& files = run.files;
    const FieldFile field = extractFieldToFile(files.pageCopy, run.profile.fieldId, files.editFile);
    run.noteFieldsPresent(field.fieldsPresent);
    if (field.status != FieldFile::Status::Found) {
        run.finish(extractionOutcome(run, field, fetched));
        return;
    }
    const CycleOutcome outcome = editAndPutBack(run, field.fieldIndent, keptEditToUse(run));
    // The fields present, said before the outcome (the console keeps every
    // line); the outcome has the last word.
    if (outcome != CycleOutcome::EditorFailed) {
        const std::string text = fieldsPresentText(field.fieldsPresent, true);
        if (!text.empty())
            run.say(text);
    }
    run.finish(outcome);
}

}  // namespace

CycleReport runCycle(const CycleRequest& request, CycleEnvironment& environment, Progress& progress,
                     const CycleQuestions& questions)
{
    CycleRun run(request.profile, environment, progress, questions);
    if (request.mode != CycleMode::RestorePrevious)
        run.previewAddress = request.previewAddress;
    switch (request.mode) {
    case CycleMode::Field: fieldCycle(run); break;
    case CycleMode::WholePage: wholePageCycle(run); break;
    case CycleMode::RestorePrevious: restorePreviousVersion(run, request.lastRestored); break;
    }
    return run.report();
}
