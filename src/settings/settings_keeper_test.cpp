#include "settings/settings_keeper.h"

#include <gtest/gtest.h>

#include "test_support/test_folder.h"

namespace fs = std::filesystem;

TEST(SettingsKeeper, KeepsADatedCopyAndOnlyTheNewestTen)
{
    TestFolder folder;
    const fs::path settings = folder / "wexel.ini";
    const fs::path kept = folder / "vorige-instellingen";
    writeWholeFile(settings, "-vi\r\n");
    for (int second = 10; second < 22; ++second) {
        const fs::path copy =
            keepDatedSettingsCopy(settings, kept, "20261215-1200" + std::to_string(second));
        ASSERT_FALSE(copy.empty());
        EXPECT_EQ(readWholeFile(copy), "-vi\r\n");
    }
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(kept))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names.front(), "wexel-20261215-120012.ini");
    EXPECT_EQ(names.back(), "wexel-20261215-120021.ini");
}

TEST(SettingsKeeper, TwoCopiesInOneSecondBothStay)
{
    TestFolder folder;
    const fs::path settings = folder / "wexel.ini";
    writeWholeFile(settings, "first");
    const fs::path first = keepDatedSettingsCopy(settings, folder / "kept", "20261215-120000");
    writeWholeFile(settings, "second");
    const fs::path second = keepDatedSettingsCopy(settings, folder / "kept", "20261215-120000");
    EXPECT_NE(first, second);
    EXPECT_EQ(readWholeFile(first), "first");
    EXPECT_EQ(readWholeFile(second), "second");
}

TEST(SettingsKeeper, MissingSettingsGiveNoCopy)
{
    TestFolder folder;
    EXPECT_TRUE(keepDatedSettingsCopy(folder / "missing.ini", folder / "kept", "x").empty());
}
