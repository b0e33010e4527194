// The one record of program-wide state. Every procedure takes it by
// reference; a test makes a fresh one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/cycle_outcome.h"
#include "core/profile.h"
#include "core/theme.h"

class TextScreen;

// What the last cycle (field, whole page or restore) left behind. The
// caller of a cycle sets it from the cycle's report; the form, the status
// line and the command line's exit read it.
struct LastCycle {
    CycleOutcome outcome = CycleOutcome::None;
    // The outcome of a field or whole-page cycle that no profile load has
    // shown yet: the next load's status line follows it, once.
    std::optional<CycleOutcome> outcomeForStatusLine;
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
    // --voorbeeld on the command line, or the profile's switch in the window
    // for the next cycle: the rebuilt page is shown in the browser and the
    // person asked before it is sent.
    bool previewBeforeSending = false;

    // --- Current profile ---------------------------------------------------
    // As loaded, or as edited on the form.
    Profile profile;
    // The password the form's password box stands for: the loaded one, or
    // what was typed there. It goes into the profile saved from the form.
    std::string passwordClear;
    int32_t profileLine = 0;
    int32_t profileNumber = 0;
    int32_t profileLineCount = 0;
    int32_t profileEdited = 0;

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
