// How a cycle ended, and the version a restore put back: what the cycle
// reports and the program remembers between cycles.
#pragma once

#include <string>

// The command line's exit code follows it, and the message area says it
// (the one map in cycle/outcome).
enum class CycleOutcome {
    None,           // no cycle ran, or it has not ended yet
    Uploaded,       // the changed page reached the server
    Unchanged,      // nothing changed, nothing sent
    FetchFailed,    // no connection, or the page could not be fetched
    LoginFailed,    // the server refused the account
    FileMissing,    // the page or its folder does not exist on the server
    PageEmpty,      // the page on the server is empty: no field to edit
    NoMarkers,      // the page has no field markers at all
    FieldMissing,   // the field is not on the page
    FieldUnclosed,  // the field has no end marker: nothing could be put back safely
    EditorFailed,   // the editor could not be started; nothing sent
    // The editor ended at once with the file as it was: the person said
    // they were not done, or nobody could be asked. Nothing sent.
    EditNotFinished,
    EditorEndedAtOnce,
    UploadFailed,  // the upload did not reach the server; the edit is kept
    PageChanged,   // the page changed on the server meanwhile; the edit is kept
    PageReadOnly,  // the server shows the page read-only; nothing sent, the edit is kept
    UploadCut,     // writing the page itself broke off; the version before it is kept
    FileError,     // a work file could not be read or written
    // Neither the system nor a kept trust vouches for the server's
    // certificate; nothing was sent.
    CertificateNotTrusted,
    CertificateRefused,  // the person said no to the certificate; nothing sent
    TlsNotOffered,       // the server spoke TLS before and no longer does; nothing sent
    // The SSH server's host key is not a kept one; nothing was sent.
    HostKeyNotTrusted,  // unknown, and nobody could say yes
    HostKeyChanged,     // another key than the one kept
    HostKeyRefused,     // the person said no to it
    SftpOnly,           // FTP's port refused and port 22 speaks SSH: "sftp://" is missing
    Restored,           // an earlier version of the page went back up
    NoVersion,          // no earlier version to put back; nothing sent
    // The preview: the person answered n (the edit is kept), the page could
    // not be shown (kept too), or --voorbeeld without a terminal to ask on.
    NotSentAfterPreview,
    PreviewNotShown,
    PreviewNeedsTerminal,
    Cancelled,     // the person stopped the transfer (Escape); nothing sent
    PageTooLarge,  // the page is larger than the largest page taken; nothing fetched
    // The server gave no size and the page lacks an end its last kept
    // version had; the person did not say to go on. Nothing sent.
    PageIncomplete,
};

// The version a restore put back.
struct RestoredVersion {
    std::string server;
    std::string pageFile;
    std::string versionName;  // its file name in the page's versions folder
};
