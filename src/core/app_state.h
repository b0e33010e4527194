// The one record of program-wide state. Every procedure takes it by
// reference; a test makes a fresh one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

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
    UploadFailed,  // the upload did not reach the server; the edit is kept
    PageChanged,   // the page changed on the server meanwhile; the edit is kept
    PageReadOnly,  // the server shows the page read-only; nothing sent, the edit is kept
    UploadCut,     // writing the page itself broke off; the version before it is kept
    FileError,     // a work file could not be read or written
};

// What the last fetch left for the status line at the next profile load.
constexpr int32_t kFetchStatusNone = 0;          // nothing: the fields present
constexpr int32_t kFetchStatusFetchFailed = 1;   // the fetch failed, or the page has no markers
constexpr int32_t kFetchStatusFieldMissing = 2;  // the field is not on the page
constexpr int32_t kFetchStatusKeepMessage = 3;   // the cycle's own message must stay in view

struct AppState {
    // --- Where the program runs -------------------------------------------
    std::vector<std::string> arguments;   // command-line arguments, program name excluded
    std::string argumentText;             // the arguments joined by single blanks
    std::filesystem::path appDataFolder;  // home of the settings file between runs
    std::filesystem::path tempFolder;     // all work files; the current folder while running
    std::string startFolder;              // folder that was current at start
    TextScreen* screen = nullptr;         // window or console; never null once started

    // --- Scratch values any procedure may overwrite ----------------------
    int32_t loopIndex = 0;
    std::string lineBuffer;  // also the key buffer (last KeyCode, or a command word)
    std::string lineBuffer2;

    // --- Start-up ----------------------------------------------------------
    std::string editorCommand;
    int32_t colorScheme = 0;
    std::string blankLine = std::string(72, ' ');
    int32_t formShown = 0;
    int32_t wholeDocumentMode = 0;
    // kFetchStatus...: what the next profile load shows on the status line.
    int32_t fetchStatus = kFetchStatusNone;
    std::string passwordEntry;

    // --- Current profile ---------------------------------------------------
    std::string server;
    std::string userName;
    std::string password;  // clear text in memory
    std::string pageFile;
    std::string fieldId;
    std::string passwordClear;
    std::string fieldsPresent;
    std::string fieldsPresentNew;
    int32_t profileLine = 0;
    int32_t profileNumber = 0;
    int32_t profileLineCount = 0;
    int32_t profileEdited = 0;

    // Entry 1..5 of the profile array: server, userName, password, pageFile, fieldId.
    std::string& profileEntry(int index);

    // --- Transfer ----------------------------------------------------------
    std::string folder1, folder2, folder3;
    std::string loginReply;
    std::string getReply;
    std::string fieldIndent;
    std::string fetchedPageFile;  // pageFile of the last fetch: its copy goes at shutdown
    int32_t uploadFailed = 0;     // 1: the last upload did not reach the server (edit kept)
    CycleOutcome cycleOutcome = CycleOutcome::None;
    // The page's size and modification time at the fetch, -1 where the
    // server did not say: the upload checks the page is still that one.
    int64_t fetchedSize = -1;
    int64_t fetchedTime = -1;
    // What the message area says about the last cycle; the form shows it
    // again when it comes back.
    std::string outcomeMessage;

    // --- Deletion and editor chooser ----------------------------------------
    int32_t formRebuild = 0;
    std::vector<std::string> headerLines;

    // --- Colours (0xRRGGBB) ------------------------------------------------
    uint32_t colorFormBack = 0;
    uint32_t colorFormText = 0;
    uint32_t colorFieldBack = 0;
    uint32_t colorFieldText = 0;
    uint32_t colorBevelDark = 0;
    uint32_t colorBevelLight = 0;
    uint32_t colorCaretBack = 0;
    uint32_t colorCaretText = 0;
    uint32_t colorHelpBack = 0;
    uint32_t colorHelpText = 0;
    uint32_t colorHelpLink = 0;

    // --- Field input editor -------------------------------------------------
    std::string inputHiddenLeft;
    std::string inputVisible;
    std::string inputHiddenRight;
    int32_t inputLength = 0;
    int32_t inputWidth = 0;
    int32_t inputFresh = 0;
    int32_t inputColumn = 0;
    int32_t shiftHeld = 0;

    // --- Help ----------------------------------------------------------------
    int32_t helpRow = 0;
    int32_t mouseX = -1;
    int32_t mouseY = -1;
    int32_t mouseButtons = -1;

    // True when the program was started with arguments.
    bool commandLineMode() const { return !argumentText.empty(); }
};
