/*
 * Carries out the steps a cycle is built from: fetching the page, running the editor, uploading,
 * and keeping the edit when the upload fails. Both fetch and upload go through transfer, which
 * adds what is remembered about the server to the request. A refused certificate or host key is
 * put to the person and the fetch is tried again after a yes. The stamp taken by fetch is what
 * upload checks against, so fetch comes first. Along the way the steps fill report_, and finish
 * closes it with the outcome and its message.
 */
#include "cycle/cycle_run.h"

#include <chrono>

#include "core/messages.h"
#include "core/server_page_name.h"
#include "core/progress.h"
#include "cycle/kept_edits.h"
#include "cycle/transfer.h"
#include "cycle/outcome.h"
#include "cycle/page_end.h"
#include "trust/known_servers.h"
#include "transfer/server_field.h"
#include "page/same_field.h"
#include "platform/file_compare.h"
#include "platform/files.h"

namespace fs = std::filesystem;

// Sets no guard; upload adds one to its own request before sending.
FtpRequest ftpRequestFor(const Profile& profile, FtpVerb verb, const fs::path& localFile)
{
    const ServerParts parts = splitServer(profile.server);
    return {.host = parts.host,
            .user = profile.userName,
            .password = profile.password,
            .folders = parts.folders(),
            .remoteName = serverPageName(profile.pageFile),
            .verb = verb,
            .localFile = localFile};
}

namespace {

// Goes from the cheapest test to the dearest: no second copy, then equal bytes, then the field's
// text. Under a policy other than PutFieldIntoNewPage, one differing byte outside the field is
// enough for Changed.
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

// Reached through the guard that upload hands to the transfer. What is kept as a version is the
// page about to be replaced on the server, not the one going up: the refetched copy if there is
// one, else the page as fetched. The fetched time belongs to that page only while its bytes are
// the same, so a page that differs is kept with -1 instead.
UploadDecision checkBeforeUpload(const UploadCheck& check, bool refetched)
{
    const WorkFiles& files = check.files;
    const fs::path current = refetched ? files.refetchedPage : files.fetchedPage;
    const PageOnServer onServer = pageOnServer(check, refetched);
    // The page as fetched went up at the server's time of the fetch.
    const bool asFetched =
        onServer == PageOnServer::AsFetched || onServer == PageOnServer::SameBytes;
    switch (decideLostUpdate(onServer, check.policy)) {
    case LostUpdateAction::Refuse: return UploadDecision::Refuse;
    // The rebuilt page takes the place of pageCopy because that is the file the upload request
    // names. If either step fails, nothing may go up: pageCopy could still hold the page built on
    // the older fetch, which would overwrite the newer one.
    case LostUpdateAction::PutFieldIntoNewPage:
        // Everything outside the field as it now is on the server.
        if (!rebuildPage(current, check.edit, files.rebuiltPage) ||
            !replaceFile(files.rebuiltPage, files.pageCopy, Durability::WorkFile))
            return UploadDecision::Refuse;
        break;
    case LostUpdateAction::UploadAsIs: break;
    }
    // The safety net; the edit still goes up when it cannot be kept.
    (void)keepPageVersion(check.versions, current, asFetched ? check.fetchedTime : -1);
    return UploadDecision::Upload;
}

// Since cycleProfile has been moved from, files reads the member profile; that works as long as
// the class declares profile before files.
CycleRun::CycleRun(Profile cycleProfile, CycleEnvironment& env, Progress& progress,
                   CycleQuestions questions)
    : profile(std::move(cycleProfile)), environment(env),
      files(workFilesFor(env.tempFolder, profile.pageFile)), progress_(progress),
      questions_(std::move(questions))
{}

// Reads the servers' memory anew for each transfer, so an answer stored between two tries counts
// in the second. Choices made in this run are laid over what the memory says, and a first sight of
// TLS is written back afterwards.
FtpResult CycleRun::transfer(const FtpRequest& request)
{
    const fs::path memoryFile = knownServersFile(environment.appDataFolder);
    std::vector<KnownServer> servers = readKnownServers(memoryFile);
    const std::string key = serverKey(request.host);
    const std::optional<KnownServer> known = findKnownServer(servers, key);
    FtpOptions options;
    progress_.transferStarts();
    options.cancelled = [this] { return progress_.cancelRequested(); };
    // A server remembered as having spoken TLS is held to it from then on; an unknown one starts
    // without that demand.
    options.requireTls = known && known->spokeTls;
    options.pinnedKey = known ? known->pinnedKey : "";
    if (!trustedKey_.empty()) {
        // Trusted in this run though the memory could not keep it.
        options.requireTls = true;
        options.pinnedKey = trustedKey_;
    }
    if (known)
        options.hostKeys = known->hostKeys;
    // Added to the remembered keys rather than replacing them, so the retry knows the key even
    // when writing the memory failed.
    if (hostKeyTrusted_)
        options.hostKeys.push_back(*hostKeyTrusted_);
    const FtpResult result = environment.transfer.run(request, options);
    // Writes just when there is something new to remember. Starting from the known entry keeps its
    // other values: one with host keys but no TLS so far gets spokeTls set and holds on to its
    // keys.
    if (result.tls.spokeTls && !(known && known->spokeTls)) {
        KnownServer server = known.value_or(KnownServer{});
        server.hostPort = key;
        server.spokeTls = true;
        rememberServer(servers, server);
        // Not kept: the next run asks nothing more of the server than this one did.
        writeKnownServers(memoryFile, servers);
    }
    return result;
}

// Returns true when the fetch is worth another try. The refusal goes into the report before the
// question, so it is there for the caller when nobody can be asked or the answer is no; a yes that
// can be honoured clears it again.
bool CycleRun::trustAfterRefusal(const FtpResult& result)
{
    const fs::path memoryFile = knownServersFile(environment.appDataFolder);
    std::vector<KnownServer> servers = readKnownServers(memoryFile);
    const std::string key = serverKey(splitServer(profile.server).host);
    const std::optional<KnownServer> known = findKnownServer(servers, key);
    report_.refusal = CertificateRefusal{
        .server = splitServer(profile.server).host,
        .problem = result.tls.problem.value_or(CertificateProblem::UnknownIssuer),
        .certificate = result.tls.certificate,
        .keptFingerprint = known ? known->fingerprint : "",
    };
    if (!questions_.trust)
        return false;
    // A weak certificate is never kept, whatever the answer.
    if (!questions_.trust(*report_.refusal) || !result.tls.certificate ||
        certificateWeakness(*result.tls.certificate) != CertificateWeakness::None) {
        // Also set when the person said yes but the certificate is weak or absent. fetchFailure
        // then gives CertificateRefused; without a question to ask, the flag stays false and the
        // outcome is CertificateNotTrusted.
        trustDeclined_ = true;
        return false;
    }
    const CertificateFacts& facts = *result.tls.certificate;
    rememberServer(servers, {.hostPort = key,
                             .spokeTls = true,
                             .fingerprint = facts.fingerprint,
                             .pinnedKey = facts.pinnedKey});
    // Set before the write, so that transfer uses this key in the retry even if the memory file
    // cannot be written.
    trustedKey_ = facts.pinnedKey;
    if (!writeKnownServers(memoryFile, servers)) {
        say(kMessageTrustNotKept);
        progress_.pause(1500);
    }
    report_.refusal.reset();
    return true;
}

// The counterpart of trustAfterRefusal for SSH host keys, with one difference: a changed key is
// shown through the same question, but its answer is ignored and the result is false.
bool CycleRun::trustHostKeyAfterRefusal(const FtpResult& result)
{
    if (!result.hostKey)
        return false;
    const fs::path memoryFile = knownServersFile(environment.appDataFolder);
    std::vector<KnownServer> servers = readKnownServers(memoryFile);
    const std::string host = splitServer(profile.server).host;
    const std::string key = serverKey(host);
    const std::optional<KnownServer> known = findKnownServer(servers, key);
    const HostKeyRefusal refusal{
        .server = host,
        .key = *result.hostKey,
        .keptFingerprint = result.hostKeyChanged && known
                               ? keptFingerprint(known->hostKeys, result.hostKey->type)
                               : "",
    };
    // Set before asking, so the early return below already leaves the right outcome for
    // fetchFailure. An explicit no to a key that did not change turns it into HostKeyRefused.
    hostKeyOutcome_ =
        refusal.changed() ? CycleOutcome::HostKeyChanged : CycleOutcome::HostKeyNotTrusted;
    const std::optional<bool> trusted =
        questions_.trustHostKey ? questions_.trustHostKey(refusal) : std::nullopt;
    if (refusal.changed() || !trusted)
        return false;
    if (!*trusted) {
        hostKeyOutcome_ = CycleOutcome::HostKeyRefused;
        return false;
    }
    const KeptHostKey kept{result.hostKey->type, result.hostKey->fingerprint};
    rememberHostKey(servers, key, kept);
    hostKeyTrusted_ = kept;
    if (!writeKnownServers(memoryFile, servers)) {
        say(kMessageTrustNotKept);
        progress_.pause(1500);
    }
    return true;
}

// Makes up to three transfers: the first, one after a certificate is trusted and one after a host
// key is. Each retry replaces result, so the tests that follow judge the latest try.
FtpOutcome CycleRun::fetch()
{
    // Files left by an earlier cycle must go first, or a failed fetch could leave an old page to
    // be edited as if it had just come.
    removeFile(files.pageCopy);
    removeFile(files.editFile);
    report_.refusal.reset();
    trustDeclined_ = false;
    // A slow server must not look like a dead program.
    say(kMessageFetching);
    FtpResult result = transfer(ftpRequestFor(profile, FtpVerb::Get, files.pageCopy));
    if (result.outcome == FtpOutcome::CertificateNotTrusted && trustAfterRefusal(result)) {
        say(kMessageFetching);
        result = transfer(ftpRequestFor(profile, FtpVerb::Get, files.pageCopy));
    }
    if (result.outcome == FtpOutcome::HostKeyNotTrusted && trustHostKeyAfterRefusal(result)) {
        say(kMessageFetching);
        result = transfer(ftpRequestFor(profile, FtpVerb::Get, files.pageCopy));
    }
    blank();
    // A size confirmed by the transfer settles the matter; the comparison with a kept version is
    // made only without it. When the page is rejected the copy is removed too, so later steps find
    // no page to cut a field from.
    if (result.outcome == FtpOutcome::Done && !result.sizeConfirmed && pageMayBeIncomplete()) {
        removeFile(files.pageCopy);
        result.outcome = FtpOutcome::PageIncomplete;
    }
    // Kept as a version before an upload, and flushed then: the writing
    // starts now, while the person edits.
    if (result.outcome == FtpOutcome::Done)
        startWritingToDisk(files.pageCopy);
    // upload passes this stamp to its guard, and its time goes with the version kept before the
    // upload.
    fetchedStamp_ = result.stamp;
    report_.fetched = result.outcome;
    return result.outcome;
}

// Reads trustDeclined_ and hostKeyOutcome_, which the two trust methods set during fetch, so it
// must be called after fetch and for that same result.
CycleOutcome CycleRun::fetchFailure(FtpOutcome fetched) const
{
    switch (fetched) {
    case FtpOutcome::LoginRefused: return CycleOutcome::LoginFailed;
    case FtpOutcome::FileMissing: return CycleOutcome::FileMissing;
    case FtpOutcome::CertificateNotTrusted:
        // The person's own no says that nothing was sent, not only that
        // the certificate was refused.
        return trustDeclined_ ? CycleOutcome::CertificateRefused
                              : CycleOutcome::CertificateNotTrusted;
    case FtpOutcome::TlsNotOffered: return CycleOutcome::TlsNotOffered;
    case FtpOutcome::HostKeyNotTrusted: return hostKeyOutcome_;
    case FtpOutcome::SftpOnly: return CycleOutcome::SftpOnly;
    case FtpOutcome::Cancelled: return CycleOutcome::Cancelled;
    case FtpOutcome::PageTooLarge: return CycleOutcome::PageTooLarge;
    case FtpOutcome::PageIncomplete: return CycleOutcome::PageIncomplete;
    default: return CycleOutcome::FetchFailed;
    }
}

// With no version kept there is nothing to compare with, and the page passes without a question.
// No answer counts as a no: an empty goOn becomes false, and the method returns true.
bool CycleRun::pageMayBeIncomplete()
{
    const std::vector<fs::path> versions = pageVersions(versionedPage());
    if (versions.empty() || !lacksEndOfVersion(files.pageCopy, versions.front(), profile.fieldId))
        return false;
    const std::optional<bool> goOn =
        questions_.goOnWithIncompletePage ? questions_.goOnWithIncompletePage() : std::nullopt;
    return !goOn.value_or(false);
}

// The guard holds a pointer and a reference to locals of this method, which live until the
// transfer has returned. The decision runs inside that transfer and may replace pageCopy, the very
// file being sent.
UploadResult CycleRun::upload(ChangedPage policy, const FieldEdit& edit)
{
    say(kMessageSaving);
    const UploadCheck check{files, policy, edit, versionedPage(), fetchedStamp_.time};
    const UploadGuard guard{
        .fetched = fetchedStamp_,
        .refetchFile = files.refetchedPage,
        .decide = [&check](bool refetched) { return checkBeforeUpload(check, refetched); },
    };
    FtpRequest request = ftpRequestFor(profile, FtpVerb::Put, files.pageCopy);
    request.guard = &guard;
    const FtpResult result = transfer(request);
    removeFile(files.refetchedPage);
    blank();
    switch (result.outcome) {
    case FtpOutcome::Done: return UploadResult::Uploaded;
    case FtpOutcome::PageChanged: return UploadResult::PageChanged;
    case FtpOutcome::PageReadOnly: return UploadResult::ReadOnly;
    case FtpOutcome::UploadCut: return UploadResult::Cut;
    case FtpOutcome::Cancelled: return UploadResult::Cancelled;
    default: return UploadResult::Failed;
    }
}

CycleOutcome CycleRun::settleUpload(UploadResult result)
{
    if (result == UploadResult::Uploaded)
        return CycleOutcome::Uploaded;
    // Comes before the outcome is chosen, so every result but Uploaded keeps the edit, a cancelled
    // upload included.
    keepEdit();
    switch (result) {
    case UploadResult::PageChanged: return CycleOutcome::PageChanged;
    case UploadResult::ReadOnly: return CycleOutcome::PageReadOnly;
    case UploadResult::Cut: return CycleOutcome::UploadCut;
    case UploadResult::Cancelled: return CycleOutcome::Cancelled;
    default: return CycleOutcome::UploadFailed;
    }
}

// editBase, the page the edit was made on, has to be set by the cycle before this is called.
// finish uses editOfferedNextTime_ for its message, so keeping the edit comes before finishing.
void CycleRun::keepEdit()
{
    const KeptEdit kept = keepFailedUpload(
        environment.appDataFolder, localPageName(profile.pageFile), files.pageCopy, files.editFile,
        {profile.server, profile.pageFile, profile.fieldId}, editBase);
    // The person is told the edit is kept only when it is.
    report_.editKept = kept.any();
    editOfferedNextTime_ = kept.offeredNextTime;
}

// The file's stamp and the clock are taken on both sides of the editor, and editorEndedAtOnce
// judges from the two whether the person can have been editing. If so, no question is asked.
EditorEnd CycleRun::runEditor(const fs::path& file)
{
    say(kMessageEditorOpen);
    const FileMark before = fileStamp(file);
    const auto start = environment.now();
    const bool started = environment.editor.edit(file, progress_);
    const auto ran = environment.now() - start;
    blank();
    if (!started)
        return EditorEnd::NotStarted;
    if (!editorEndedAtOnce(before, fileStamp(file), ran))
        return EditorEnd::Done;
    // A single-window editor hands the file to its running copy and ends:
    // going on now would send nothing and lose what the person types.
    const std::optional<bool> done =
        questions_.doneEditing ? questions_.doneEditing() : std::nullopt;
    // No answer and a no are kept apart: they become EditorEndedAtOnce and EditNotFinished in
    // editorOutcome.
    if (!done)
        return EditorEnd::EndedAtOnce;
    return *done ? EditorEnd::Done : EditorEnd::NotFinished;
}

CycleOutcome CycleRun::editorOutcome(EditorEnd end)
{
    switch (end) {
    case EditorEnd::NotStarted: return CycleOutcome::EditorFailed;
    case EditorEnd::NotFinished: return CycleOutcome::EditNotFinished;
    case EditorEnd::EndedAtOnce: return CycleOutcome::EditorEndedAtOnce;
    // Done is no end of the cycle, so it gives None and the caller goes on.
    case EditorEnd::Done: break;
    }
    return CycleOutcome::None;
}

VersionedPage CycleRun::versionedPage() const
{
    return {environment.appDataFolder, profile.server, profile.pageFile};
}

// Messages go through here and blank rather than straight to progress_, so that lastShown stays
// equal to what the message area holds.
void CycleRun::say(std::string_view message)
{
    progress_.show(message);
    report_.lastShown = std::string(message);
}

void CycleRun::blank()
{
    progress_.clear();
    report_.lastShown.clear();
}

void CycleRun::noteFieldsPresent(const std::string& fieldsPresent)
{
    report_.fieldsPresent = fieldsPresent;
}

void CycleRun::noteRestored(RestoredVersion version)
{
    report_.restored = std::move(version);
}

// An outcome without a message leaves the area as it was, and lastShown with it.
void CycleRun::finish(CycleOutcome outcome)
{
    report_.outcome = outcome;
    report_.message = std::string(outcomeMessage(outcome, editOfferedNextTime_));
    if (!report_.message.empty())
        say(report_.message);
}
