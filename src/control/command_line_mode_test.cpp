#include "control/command_line_mode.h"

#include <gtest/gtest.h>

#include <set>

// A script tells outcomes apart by the exit code alone: success is 0, and
// every kind of failure has a code of its own.
TEST(CommandLineMode, ExitCodeForEachOutcome)
{
    const struct {
        CycleOutcome outcome;
        int code;
    } table[] = {
        {CycleOutcome::Uploaded, 0},
        {CycleOutcome::Unchanged, 0},
        {CycleOutcome::FetchFailed, 2},
        {CycleOutcome::LoginFailed, 3},
        {CycleOutcome::FileMissing, 4},
        {CycleOutcome::PageEmpty, 5},
        {CycleOutcome::NoMarkers, 5},
        {CycleOutcome::FieldMissing, 5},
        {CycleOutcome::FieldUnclosed, 5},
        {CycleOutcome::EditorFailed, 6},
        {CycleOutcome::UploadFailed, 7},
        {CycleOutcome::PageChanged, 8},
        {CycleOutcome::FileError, 9},
        {CycleOutcome::CertificateNotTrusted, 11},
        {CycleOutcome::CertificateRefused, 11},
        {CycleOutcome::TlsNotOffered, 12},
        {CycleOutcome::NotSentAfterPreview, 13},
        {CycleOutcome::PreviewNeedsTerminal, 13},
        // Nothing went up, as after a failed fetch.
        {CycleOutcome::PageTooLarge, 2},
        {CycleOutcome::PageIncomplete, 2},
        {CycleOutcome::Cancelled, 2},
        {CycleOutcome::None, 9},
    };
    std::set<int> failureCodes;
    for (const auto& row : table) {
        SCOPED_TRACE(static_cast<int>(row.outcome));
        EXPECT_EQ(exitCodeFor(row.outcome), row.code);
        if (row.outcome != CycleOutcome::None && row.code != 0)
            failureCodes.insert(row.code);
    }
    EXPECT_EQ(failureCodes.size(), 11u);
    EXPECT_EQ(failureCodes.count(kExitAnotherCopyRuns), 0u);
}

// The closing line is the last message the cycle showed, never read back
// from the screen.
TEST(CommandLineMode, LastMessageIsTheCyclesLastMessageWithoutPadding)
{
    AppState st;
    EXPECT_EQ(lastMessage(st), "");
    const auto shown = [&st](std::string message) {
        st.lastCycle.shownMessage = std::move(message);
        return lastMessage(st);
    };
    EXPECT_EQ(shown("             Ophalen mislukt                "), "Ophalen mislukt");
    // Code page 437 bytes come out as UTF-8 (0x82: e acute).
    EXPECT_EQ(shown(std::string("      Caf\x82 ") + std::string(34, ' ')), "Caf\xC3\xA9");
    EXPECT_EQ(shown(""), "");
}
