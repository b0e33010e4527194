// One cycle as a function of values: the field cycle (fetch, cut out the
// field, edit, put back, upload when changed), the whole-page cycle and the
// restore of an earlier version. The request says what to do, the
// environment where and with what, the report how it ended; the caller
// keeps what it must remember from the report.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/cycle_outcome.h"
#include "core/profile.h"
#include "cycle/cycle_questions.h"
#include "trust/certificate_texts.h"
#include "transfer/transfer.h"

class Editor;
class Progress;
class Transfer;

enum class CycleMode {
    Field,            // one field of the page
    WholePage,        // the whole page, tags made into fields
    RestorePrevious,  // an earlier version of the page back up
};

struct CycleRequest {
    // The account, the page and (upper case) the field letter.
    Profile profile;
    CycleMode mode = CycleMode::Field;
    // For a restore: the version put back last in this run. While the page
    // is still that version, the restore goes one version further back.
    RestoredVersion lastRestored;
    // The preview before sending (not for a restore: a version put back was
    // seen before): the page that is to go up is shown in the browser with
    // this web address as its base ("" for none), and the person asked.
    // Nothing: no preview.
    std::optional<std::string> previewAddress;
};

// Where a cycle runs and what it reaches the world through.
struct CycleEnvironment {
    std::filesystem::path tempFolder;     // the work files
    std::filesystem::path appDataFolder;  // versions, kept edits, the servers' memory
    Transfer& transfer;
    Editor& editor;
    // The time an editor ran is measured on it.
    std::function<std::chrono::steady_clock::time_point()> now = std::chrono::steady_clock::now;
};

struct CycleReport {
    CycleOutcome outcome = CycleOutcome::None;
    // The outcome's message as the message area shows it; "" for none.
    std::string message;
    // The last message the cycle left in the message area ("" when blank).
    std::string lastShown;
    // What the fetch brought; nothing when the cycle fetched nothing.
    std::optional<FtpOutcome> fetched;
    // The highest field letter the page showed ("@": none, or no page);
    // nothing when the cycle did not look.
    std::optional<std::string> fieldsPresent;
    // The page did not go up; it and the edit were kept in the
    // application-data folder.
    bool editKept = false;
    // The certificate the cycle ended on, when one was refused.
    std::optional<CertificateRefusal> refusal;
    // The version a restore put back.
    std::optional<RestoredVersion> restored;
};

CycleReport runCycle(const CycleRequest& request, CycleEnvironment& environment, Progress& progress,
                     const CycleQuestions& questions = {});
