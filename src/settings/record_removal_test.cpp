#include "settings/record_removal.h"

#include <gtest/gtest.h>

#include "core/line_io.h"
#include "test_support/settings_test_text.h"

namespace {

// The layout and the removal, as the deletion runs them.
std::string removeCurrent(const std::string& before, RecordLayout* seen = nullptr)
{
    TestFolder folder;
    AppState state;
    state.tempFolder = folder.path();
    writeWholeFile(settingsFile(state), before);
    RecordLayout layout;
    {
        LineReader in(settingsFile(state));
        layout = readRecordLayout(in);
    }
    if (seen)
        *seen = layout;
    rewriteSettings(
        state,
        [&](LineReader& in, LineWriter& out) { return copyWithoutCurrentRecord(in, out, layout); },
        AppDataCopy::No);
    return readWholeFile(settingsFile(state));
}

const std::vector<std::string> kHeader = {"-Notepad.exe", "[colors]", " 1", "[profiles]"};

std::string fileOf(std::vector<std::vector<std::string>> blocks)
{
    std::vector<std::string> lines = kHeader;
    for (const auto& block : blocks)
        lines.insert(lines.end(), block.begin(), block.end());
    return crlfLines(lines);
}

}  // namespace

TEST(RecordRemoval, TheNextRecordOrTheFirstBecomesCurrent)
{
    const auto a0 = profileRecord("0", "a");
    const auto a1 = profileRecord("1", "a");
    const auto b0 = profileRecord("0", "b");
    const auto b1 = profileRecord("1", "b");
    const auto c0 = profileRecord("0", "c");
    const auto c1 = profileRecord("1", "c");
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    } cases[] = {
        {"second of three", fileOf({a0, b1, c0}), fileOf({a0, c1})},
        {"first of three", fileOf({a1, b0, c0}), fileOf({b1, c0})},
        {"last of three", fileOf({a0, b0, c1}), fileOf({a1, b0})},
        {"last of two", fileOf({a0, b1}), fileOf({a1})},
        {"the only one", fileOf({a1}), fileOf({})},
        // Files the program did not write.
        {"none flagged: the first, as shown", fileOf({a0, b0, c0}), fileOf({b1, c0})},
        {"two flagged: only the first goes", fileOf({a0, b1, c1}), fileOf({a0, c1})},
        {"a short last record is kept", fileOf({a1, {"0", "ftp.x.nl", "x"}}),
         fileOf({{"1", "ftp.x.nl", "x"}})},
        {"a short last record that is current", fileOf({a0, {"1", "ftp.x.nl"}}), fileOf({a1})},
        {"a flag line that is no flag is not turned", fileOf({b1, {"zz", "1", "2", "3"}}),
         fileOf({{"zz", "1", "2", "3"}})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(removeCurrent(c.before), c.after) << c.name;
}

TEST(RecordRemoval, NoRecordsMeansNothingToRemove)
{
    const std::string cases[] = {
        crlfLines(kHeader),
        crlfLines({"-Notepad.exe", "[colors]", " 1"}),
        "",
    };
    for (const std::string& before : cases) {
        RecordLayout layout;
        EXPECT_EQ(removeCurrent(before, &layout), before);
        EXPECT_EQ(layout.records, 0);
    }
}

TEST(RecordRemoval, LayoutCountsRecordsAndFindsTheCurrentOne)
{
    struct Case {
        std::string text;
        int records;
        int current;
        std::optional<int> next;
    } cases[] = {
        {fileOf({profileRecord("0", "a"), profileRecord("1", "b"), profileRecord("0", "c")}), 3, 1,
         1 + 1},
        {fileOf({profileRecord("0", "a"), profileRecord("1", "b")}), 2, 1, 0},
        {fileOf({profileRecord("1", "a")}), 1, 0, std::nullopt},
        {fileOf({profileRecord("0", "a"), {"1", "x"}}), 2, 1, 0},
    };
    for (const Case& c : cases) {
        TestFolder folder;
        writeWholeFile(folder / "wexel.ini", c.text);
        LineReader in(folder / "wexel.ini");
        const RecordLayout layout = readRecordLayout(in);
        EXPECT_TRUE(layout.hasProfilesHeader);
        EXPECT_EQ(layout.records, c.records);
        EXPECT_EQ(layout.current, c.current);
        EXPECT_EQ(recordAfterRemoval(layout), c.next);
    }
}
