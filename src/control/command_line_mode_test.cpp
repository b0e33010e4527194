#include "control/command_line_mode.h"

#include <gtest/gtest.h>

#include <set>

#include "screen/message_area.h"
#include "screen/text_screen.h"

// A script tells outcomes apart by the exit code alone: success is 0, and
// every kind of failure has a code of its own.
TEST(CommandLineMode, ExitCodeForEachOutcome)
{
    const struct {
        CycleOutcome outcome;
        int code;
    } table[] = {
        {CycleOutcome::Uploaded, 0},     {CycleOutcome::Unchanged, 0},
        {CycleOutcome::FetchFailed, 2},  {CycleOutcome::LoginFailed, 3},
        {CycleOutcome::FileMissing, 4},  {CycleOutcome::FieldMissing, 5},
        {CycleOutcome::EditorFailed, 6}, {CycleOutcome::UploadFailed, 7},
        {CycleOutcome::PageChanged, 8},  {CycleOutcome::FileError, 9},
        {CycleOutcome::None, 9},
    };
    std::set<int> failureCodes;
    for (const auto& row : table) {
        SCOPED_TRACE(static_cast<int>(row.outcome));
        EXPECT_EQ(exitCodeFor(row.outcome), row.code);
        if (row.outcome != CycleOutcome::None && row.code != 0)
            failureCodes.insert(row.code);
    }
    EXPECT_EQ(failureCodes.size(), 8u);
    EXPECT_EQ(failureCodes.count(kExitAnotherCopyRuns), 0u);
}

TEST(CommandLineMode, LastMessageIsTheMessageAreaWithoutPadding)
{
    TextScreen screen;
    AppState st;
    st.screen = &screen;
    EXPECT_EQ(lastMessage(st), "");
    showMessage(st, "             Ophalen mislukt                ");
    EXPECT_EQ(lastMessage(st), "Ophalen mislukt");
    // The screen's code page 437 bytes come out as UTF-8 (0x82: e acute).
    showMessage(st, std::string("      Caf\x82 ") + std::string(34, ' '));
    EXPECT_EQ(lastMessage(st), "Caf\xC3\xA9");
    blankMessageArea(st);
    EXPECT_EQ(lastMessage(st), "");
}
