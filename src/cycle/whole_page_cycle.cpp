#include "cycle/whole_page_cycle.h"

#include <filesystem>

#include "cycle/cycle_run.h"
#include "page/tags.h"
#include "page/text_encoding.h"
#include "platform/editor_command.h"
#include "platform/file_compare.h"
#include "platform/files.h"

namespace {

// A failed fetch leaves no page copy behind; an empty page is a page.
bool hasPage(const std::filesystem::path& page)
{
    std::error_code error;
    return std::filesystem::is_regular_file(page, error) && !error;
}

bool isEmptyFile(const std::filesystem::path& file)
{
    std::error_code error;
    return std::filesystem::file_size(file, error) == 0 || error;
}

CycleOutcome editWholePage(CycleRun& run, FtpOutcome fetched)
{
    const WorkFiles& files = run.files;
    // A refused login, for one, leaves no page: nothing may go up then.
    if (fetched != FtpOutcome::Done || !hasPage(files.pageCopy))
        return run.fetchFailure(fetched);
    // The page as fetched: for the lost-update check, and to tell whether
    // anything changed (the editor changes the page copy itself).
    if (!copyFile(files.pageCopy, files.fetchedPage, FileAccess::OwnerOnly, Durability::WorkFile))
        return CycleOutcome::FileError;
    // The editor gets the page in UTF-8; the copy kept after that tells
    // whether the editor changed anything.
    const std::optional<DetectedEncoding> encoding = detectPageEncodingOfFile(files.fetchedPage);
    if (!encoding || !convertFileForEditor(files.pageCopy, *encoding, editorWantsByteOrderMark()))
        return CycleOutcome::FileError;
    const bool kept = keepUneditedCopy(files.pageCopy, files.uneditedCopy);
    const EditorEnd end = run.runEditor(files.pageCopy);
    const bool edited = end == EditorEnd::Done;
    const bool same = kept && sameFileBytes(files.pageCopy, files.uneditedCopy);
    const bool untouched = edited && same;
    const bool saved = kept && !same;
    removeFile(files.uneditedCopy);
    // Ended without sending: what the person saved in an editor window
    // still open is kept.
    if (!edited && saved && convertEditFileForPage(files.pageCopy, *encoding, true))
        run.keepEdit();
    if (!edited || untouched) {
        // The page's own bytes again: nothing may change by the way there and
        // back. Tags already in the page still become fields below.
        if (!copyFile(files.fetchedPage, files.pageCopy, FileAccess::OwnerOnly,
                      Durability::WorkFile))
            return CycleOutcome::FileError;
        if (!edited)
            return CycleRun::editorOutcome(end);  // nothing was edited, so nothing is sent
    } else if (!convertEditFileForPage(files.pageCopy, *encoding, true)) {
        // Back in the page's encoding, with the page's own byte-order mark.
        return CycleOutcome::FileError;
    }

    if (!convertTagsInFile(files.pageCopy, files.editFile))
        return CycleOutcome::FileError;
    // Only a changed page goes up, and never an empty one: the live page
    // would be wiped out.
    if (sameFileBytes(files.editFile, files.fetchedPage) || isEmptyFile(files.editFile)) {
        removeFile(files.editFile);
        return CycleOutcome::Unchanged;
    }
    if (!replaceFile(files.editFile, files.pageCopy, Durability::WorkFile))
        return CycleOutcome::FileError;
    if (const std::optional<CycleOutcome> held = holdForPreview(run))
        return *held;
    // A page changed meanwhile is never overwritten: the whole page would
    // go up over the other change.
    return run.settleUpload(run.upload(ChangedPage::Refuse, {}));
}

}  // namespace

void wholePageCycle(CycleRun& run)
{
    const FtpOutcome fetched = run.fetch();
    run.finish(editWholePage(run, fetched));
}
