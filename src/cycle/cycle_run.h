// What the three cycles (field, whole page, restore) share: the account and
// the work files of the run, the fetch, the checked upload, and the end that
// sets the outcome and says it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/app_state.h"
#include "cycle/editor_run.h"
#include "cycle/lost_update.h"
#include "cycle/page_preview.h"
#include "cycle/page_versions.h"
#include "cycle/work_files.h"
#include "trust/certificate_texts.h"
#include "transfer/transfer.h"
#include "trust/host_key_texts.h"
#include "page/rebuild.h"

class Progress;

// The account and page a cycle works on.
struct Account {
    std::string server;  // host, with up to three folders after it
    std::string userName;
    std::string password;
    std::string pageFile;
    std::string fieldId;
};

// The request for `verb` of the account's page, `localFile` being where the
// page goes or what goes up.
FtpRequest ftpRequestFor(const Account& account, FtpVerb verb,
                         const std::filesystem::path& localFile);

enum class UploadResult {
    Uploaded,     // the page reached the server whole
    Failed,       // it did not; the page on the server is the old one
    PageChanged,  // the page changed on the server meanwhile; nothing sent
    ReadOnly,     // the server shows the page read-only; nothing sent
    Cut,          // the page itself was being written and may be cut short
    Cancelled,    // the person stopped it; nothing sent
};

// What the upload's check needs: the work files, the policy for a page
// changed meanwhile, the edit to put into a newer page, and where versions go.
struct UploadCheck {
    const WorkFiles& files;
    ChangedPage policy;
    const FieldEdit& edit;
    VersionedPage versions;
};

// The check right before the page goes up (the upload guard's decision).
// The page as it is on the server (the fetched page, or the page fetched
// again when `refetched`) is kept as a version before anything goes up; an
// edit put into a newer page replaces the local page.
UploadDecision checkBeforeUpload(const UploadCheck& check, bool refetched);

// Asks the person whether to trust a refused certificate; true for yes.
using TrustQuestion = std::function<bool(const CertificateRefusal&)>;

// What a cycle may ask the person, each a yes/no. A question left empty
// cannot be asked (the command line without a terminal).
struct CycleQuestions {
    TrustQuestion trust;
    // An SSH host key that is not kept: shown, and an unknown one asked
    // about (true keeps it). A changed key is only shown. Nothing when
    // nobody could answer.
    std::function<std::optional<bool>(const HostKeyRefusal&)> trustHostKey;
    // The editor ended at once and left the file as it was: done editing?
    // True when done; false when the person stopped waiting without
    // sending (a "not yet" waits on inside the question); nothing when
    // nobody could answer. Either way but true the text is kept.
    std::function<std::optional<bool>()> doneEditing;
    // An edit kept from a failed upload of this field exists: open it
    // instead of the field as fetched?
    std::function<bool()> useKeptEdit;
    // That kept edit is about to be sent, but its field changed on the
    // server since the page it was made on: `otherChange` names the change
    // (its first changed line; "" when the field lost its text). Send it
    // over that change? Left empty or false: not sent, the edit kept again.
    std::function<bool(std::string_view otherChange)> sendOverOtherChange;
    // Put back the version kept at `when` ("dd-mm hh:mm:ss")?
    std::function<bool(std::string_view when)> restoreVersion;
    // The rebuilt page is shown in the browser at the address given: send
    // it? Nothing when nobody could answer.
    SendQuestion sendAfterPreview;
    // The server gave no size and the page lacks an end its last kept
    // version had: go on with it anyway? Nothing when nobody could answer.
    std::function<std::optional<bool>()> goOnWithIncompletePage;
};

// How the editor run ended.
enum class EditorEnd {
    NotStarted,   // the editor could not be started
    Done,         // closed, or the person said they were done
    NotFinished,  // it ended at once and the person stopped waiting without sending
    EndedAtOnce,  // it ended at once and nobody could be asked
};

class CycleRun {
  public:
    // Without a trust question (the command line) a refused certificate
    // ends the cycle; the refusal stays in refusal().
    CycleRun(AppState& st, Progress& progress, Account account, CycleQuestions questions = {});

    AppState& st;
    const Account account;
    const WorkFiles files;

    // Fetches the page into files.pageCopy (the old copy and edit file go
    // first) and notes in st.lastCycle what the fetch found. A certificate
    // the person chooses to trust is kept and the page fetched again.
    FtpOutcome fetch();

    // The certificate the last fetch was refused on, when it was.
    const std::optional<CertificateRefusal>& refusal() const { return refusal_; }

    // Sends files.pageCopy up after the lost-update check.
    UploadResult upload(ChangedPage policy, const FieldEdit& edit);

    // The outcome of a failed upload; the page that did not go up and the
    // edited text are kept in the application-data folder.
    CycleOutcome settleUpload(UploadResult result);

    // Keeps the local page and the edited text in the application-data
    // folder, with editBase: they did not reach the server.
    void keepEdit();

    // The page the edit is made on, kept with it (empty: none is kept).
    std::filesystem::path editBase;

    // The message of a fetch that brought no page; the status line then
    // says nothing at the next profile load.
    void reportFetchFailure(FtpOutcome fetched);

    // The editor could not be started: its message stays in view.
    CycleOutcome editorFailed();

    // Runs the person's editor on `file` and waits until it is closed,
    // saying so in the message area meanwhile. An editor that ends at once
    // and leaves the file as it was is asked about (doneEditing).
    EditorEnd runEditor(const std::filesystem::path& file);

    // The outcome of an editor run that gives no edit to go on with.
    CycleOutcome editorOutcome(EditorEnd end);

    const CycleQuestions& questions() const { return questions_; }

    EditorChoice editor() const;
    VersionedPage versionedPage() const;

    void say(std::string_view message);
    void blank();
    Progress& progress() { return progress_; }

    // Sets the outcome and shows its message (`message` instead, when
    // given); the one place a cycle's outcome is set.
    void finish(CycleOutcome outcome);
    void finish(CycleOutcome outcome, std::string_view message);

  private:
    // Runs one transfer with what the servers' memory requires of the host,
    // and remembers a host that spoke TLS.
    FtpResult transfer(const FtpRequest& request);
    // Asks about the refused certificate of `result`; true when the person
    // trusts it (it is then in the servers' memory, or at least in this run).
    bool trustAfterRefusal(const FtpResult& result);
    // Shows the host key of `result` and asks about it; true when the
    // person keeps it (it is then in the servers' memory, or at least in
    // this run).
    bool trustHostKeyAfterRefusal(const FtpResult& result);
    // A fetched page whose size the server did not give, and that lacks an
    // end its last kept version had, goes on only when the person says so.
    bool pageMayBeIncomplete();

    Progress& progress_;
    RemoteStamp fetchedStamp_;
    CycleQuestions questions_;
    std::optional<CertificateRefusal> refusal_;
    std::string trustedKey_;                     // a key trusted in this run, kept or not
    bool trustDeclined_ = false;                 // the person answered no
    std::optional<KeptHostKey> hostKeyTrusted_;  // a host key trusted in this run
    std::string_view hostKeyMessage_;            // why a host key ended the cycle
    bool editOfferedNextTime_ = false;           // the kept edit is offered at the next cycle
};

// The outcome of a cycle that ended before the editor, from what the fetch
// brought and what the extraction left for the status line.
CycleOutcome earlyOutcome(FtpOutcome fetched, FetchStatus status);
