// The one record of program-wide state. Every procedure takes it by
// reference; a test makes a fresh one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/theme.h"

class TextScreen;

// How the last cycle ended. The command line's exit code follows it, and the
// message area says it.
enum class CycleOutcome {
    None,          // no cycle ran, or it has not ended yet
    Uploaded,      // the changed page reached the server
    Unchanged,     // nothing changed, nothing sent
    FetchFailed,   // no connection, or the page could not be fetched
    LoginFailed,   // the server refused the account
    FileMissing,   // the page or its folder does not exist on the server
    FieldMissing,  // no markers, the field does not exist, or it has no end
    EditorFailed,  // the editor could not be started; nothing sent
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
    TlsNotOffered,  // the server spoke TLS before and no longer does; nothing sent
    // The SSH server's host key is not a kept one (unknown, declined or
    // changed); nothing was sent.
    HostKeyNotTrusted,
    SftpOnly,  // FTP's port refused and port 22 speaks SSH: "sftp://" is missing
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

// What the last fetch left for the status line at the next profile load.
enum class FetchStatus {
    None,          // nothing: the fields present
    FetchFailed,   // the fetch failed, or the page has no markers
    FieldMissing,  // the field is not on the page
    KeepMessage,   // the cycle's own message must stay in view
};

// What the last cycle (field, whole page or restore) left behind. The cycle
// sets it; the form, the status line and the command line's exit read it.
struct LastCycle {
    CycleOutcome outcome = CycleOutcome::None;
    // What the next profile load shows on the status line.
    FetchStatus fetchStatus = FetchStatus::None;
    // The last fetch: the page arrived; the server refused the account.
    // Both keep their values until the next fetch.
    bool pageFetched = false;
    bool loginRefused = false;
    // The page did not go up and the edit was kept in the application-data
    // folder.
    bool editKept = false;
    // The outcome's message: the form shows it again when it comes back.
    std::string outcomeMessage;
    // The last message the cycle put in the message area ("" when it left
    // the area blank): the command line's closing line.
    std::string shownMessage;
    // The remote name of the last fetched page: its local copy goes at
    // shutdown.
    std::string fetchedPageFile;
};

struct RestoredVersion {
    std::string server;
    std::string pageFile;
    std::string versionName;  // its file name in the page's versions folder
};

struct AppState {
    // --- Where the program runs -------------------------------------------
    std::vector<std::string> arguments;   // command-line arguments, program name excluded
    std::string argumentText;             // the arguments joined by single blanks
    std::filesystem::path appDataFolder;  // home of the settings file between runs
    std::filesystem::path tempFolder;     // all work files; the current folder while running
    std::string startFolder;              // folder that was current at start
    // A settings file in the start folder that would drop or change profiles:
    // taken over only when the window's question is answered with j.
    std::filesystem::path settingsAwaitingConsent;
    TextScreen* screen = nullptr;  // window or console; never null once started

    // --- Start-up ----------------------------------------------------------
    std::string editorCommand;
    int32_t colorScheme = 0;
    // The next cycle edits the whole page instead of one field.
    bool wholeDocumentMode = false;
    // The next cycle shows the rebuilt page in the browser and asks before
    // it sends it (the profile's switch in the window, --voorbeeld on the
    // command line).
    bool previewBeforeSending = false;

    // --- Current profile ---------------------------------------------------
    std::string server;
    std::string userName;
    std::string password;  // clear text in memory
    std::string pageFile;
    std::string fieldId;
    std::string passwordClear;
    std::string fieldsPresent;
    int32_t profileLine = 0;
    int32_t profileNumber = 0;
    int32_t profileLineCount = 0;
    int32_t profileEdited = 0;

    // Entry 1..5 of the profile array: server, userName, password, pageFile, fieldId.
    std::string& profileEntry(int index);

    // --- The last cycle ------------------------------------------------------
    LastCycle lastCycle;
    // The version put back last in this run: a further restore of the same
    // page, while it is still that version, goes one version further back.
    RestoredVersion lastRestored;

    // --- Colours, from the colour scheme ------------------------------------
    Theme theme;
    DesktopContrast desktopContrast;

    // True when the program was started with arguments.
    bool commandLineMode() const { return !argumentText.empty(); }
};
