// What the three cycles (field, whole page, restore) share: the profile and
// the work files of the run, the fetch, the checked upload, and the end that
// sets the outcome and says it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/profile.h"
#include "cycle/cycle.h"
#include "cycle/cycle_questions.h"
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

// The request for `verb` of the profile's page, `localFile` being where the
// page goes or what goes up.
FtpRequest ftpRequestFor(const Profile& profile, FtpVerb verb,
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
    long long fetchedTime = -1;  // the server's time of the fetched page; -1 unknown
};

// The check right before the page goes up (the upload guard's decision).
// The page as it is on the server (the fetched page, or the page fetched
// again when `refetched`) is kept as a version before anything goes up; an
// edit put into a newer page replaces the local page.
UploadDecision checkBeforeUpload(const UploadCheck& check, bool refetched);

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
    // ends the cycle; the refusal stays in the report.
    CycleRun(Profile profile, CycleEnvironment& environment, Progress& progress,
             CycleQuestions questions = {});

    const Profile profile;
    CycleEnvironment& environment;
    const WorkFiles files;
    // The request's preview: the page that is to go up is shown first,
    // with this web address as its base.
    std::optional<std::string> previewAddress;

    // Fetches the page into files.pageCopy (the old copy and edit file go
    // first). A certificate the person chooses to trust is kept and the
    // page fetched again.
    FtpOutcome fetch();

    // The outcome of a fetch that brought no page.
    CycleOutcome fetchFailure(FtpOutcome fetched) const;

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

    // Runs the person's editor on `file` and waits until it is closed,
    // saying so in the message area meanwhile. An editor that ends at once
    // and leaves the file as it was is asked about (doneEditing).
    EditorEnd runEditor(const std::filesystem::path& file);

    // The outcome of an editor run that gives no edit to go on with.
    static CycleOutcome editorOutcome(EditorEnd end);

    const CycleQuestions& questions() const { return questions_; }

    VersionedPage versionedPage() const;

    void say(std::string_view message);
    void blank();
    Progress& progress() { return progress_; }

    // What the page showed of its fields, and the version a restore put
    // back, for the report.
    void noteFieldsPresent(const std::string& fieldsPresent);
    void noteRestored(RestoredVersion version);

    // Sets the outcome and shows its message from the one map; the one
    // place a cycle's outcome is set.
    void finish(CycleOutcome outcome);

    const CycleReport& report() const { return report_; }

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
    CycleReport report_;
    std::string trustedKey_;                     // a key trusted in this run, kept or not
    bool trustDeclined_ = false;                 // the person answered no
    std::optional<KeptHostKey> hostKeyTrusted_;  // a host key trusted in this run
    // How a refused host key ends the cycle.
    CycleOutcome hostKeyOutcome_ = CycleOutcome::HostKeyNotTrusted;
    bool editOfferedNextTime_ = false;  // the kept edit is offered at the next cycle
};
