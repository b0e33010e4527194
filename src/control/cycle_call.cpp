/*
 * Turns the program's state into one call of runCycle and writes the report back into that state.
 * runCycleFor settles the profile first, since the preview address and the name of the fetched
 * page are read from it, then passes the report to keepReport. keepReport also serves a report
 * made without a cycle, as command-line mode does when a preview has no terminal. st.lastCycle
 * ties one run to the next: its fetchedPageFile names the copy the next run removes.
 */
#include "control/cycle_call.h"

#include "core/app_state.h"
#include "cycle/editor_run.h"
#include "cycle/transfer.h"
#include "cycle/work_files.h"
#include "platform/files.h"
#include "settings/page_previews.h"
#include "settings/profile_store.h"
#include "settings/public_address.h"

bool isAccountForm(const AppState& st)
{
    // The size is tested before arguments[4] is read. A fifth argument "b" gives the account form;
    // "bc" does not.
    return st.commandLineMode() && st.arguments.size() >= 5 && st.arguments[4].size() == 1;
}

Profile profileForCycle(AppState& st)
{
    if (isAccountForm(st)) {
        st.profile = Profile{.server = st.arguments[0],
                             .userName = st.arguments[1],
                             .password = st.arguments[2],
                             .pageFile = st.arguments[3],
                             .fieldId = upperCase(st.arguments[4]),
                             .fieldsPresent = {}};
    } else {
        loadCurrentProfile(st);
        st.profile.fieldId = upperCase(st.commandLineMode() ? st.argumentText : st.profile.fieldId);
    }
    return st.profile;
}

std::string previewAddressFor(const std::filesystem::path& appDataFolder, const Profile& profile)
{
    // The field is part of the key, so two fields of one page can each have an address.
    const PagePreview kept =
        readPagePreview(pagePreviewsFile(appDataFolder),
                        {profile.server, profile.userName, profile.pageFile, profile.fieldId});
    const std::string typed = kept.publicAddress.empty()
                                  ? guessPublicAddress(profile.server, profile.pageFile)
                                  : kept.publicAddress;
    return webAddressFromProgramText(typed);
}

CycleReport runCycleFor(AppState& st, CycleMode mode, Progress& progress,
                        const CycleQuestions& questions)
{
    CycleRequest request;
    request.profile = profileForCycle(st);
    request.mode = mode;
    request.lastRestored = st.lastRestored;
    if (st.previewBeforeSending && mode != CycleMode::RestorePrevious)
        request.previewAddress = previewAddressFor(st.appDataFolder, request.profile);
    if (mode != CycleMode::RestorePrevious) {
        // The copy of the page fetched last goes like that of this page in
        // the fetch, also when the profile names another page now; the
        // shutdown removes the one fetched now.
        if (!st.lastCycle.fetchedPageFile.empty())
            removeFile(workFilesFor(st.tempFolder, st.lastCycle.fetchedPageFile).pageCopy);
        // Set before the run, so a cycle that fails still leaves the name for the next removal.
        st.lastCycle.fetchedPageFile = request.profile.pageFile;
    }
    ServerTransfer transfer;
    ChosenEditor editor({.command = st.editorCommand, .windowMode = !st.commandLineMode()});
    CycleEnvironment environment{.tempFolder = st.tempFolder,
                                 .appDataFolder = st.appDataFolder,
                                 .transfer = transfer,
                                 .editor = editor};
    const CycleReport report = runCycle(request, environment, progress, questions);
    keepReport(st, mode, report);
    return report;
}

void keepReport(AppState& st, CycleMode mode, const CycleReport& report)
{
    LastCycle& last = st.lastCycle;
    last.outcome = report.outcome;
    last.outcomeMessage = report.message;
    last.shownMessage = report.lastShown;
    last.editKept = report.editKept;
    // Without a fetch result both flags keep their earlier values.
    if (report.fetched) {
        last.pageFetched = *report.fetched == FtpOutcome::Done;
        last.loginRefused = *report.fetched == FtpOutcome::LoginRefused;
    }
    // After a restore the status line has no outcome, rather than that of an earlier cycle.
    last.outcomeForStatusLine.reset();
    if (mode != CycleMode::RestorePrevious)
        last.outcomeForStatusLine = report.outcome;
    // "@" stays as it is in st.profile but is stored as an empty text; other values are stored
    // unchanged.
    if (report.fieldsPresent) {
        // Stored in the profile: the form's status line shows them when the
        // profile is loaded next.
        st.profile.fieldsPresent = *report.fieldsPresent;
        // The account given in full is no profile: nothing of it is stored.
        if (!isAccountForm(st))
            rewriteFieldsPresent(st, *report.fieldsPresent == "@" ? "" : *report.fieldsPresent);
    }
    // The next request takes this over as its lastRestored.
    if (report.restored)
        st.lastRestored = *report.restored;
}
