#include "dialogs/settings_copy_memory.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support/test_folder.h"

TEST(SettingsCopyMemory, RemembersTheNewestCopiesWritten)
{
    TestFolder folder;
    EXPECT_FALSE(wasWrittenByThisProgram(folder.path(), "a"));
    for (int i = 0; i <= kWrittenSettingsKept; ++i)
        ASSERT_TRUE(rememberWrittenSettings(folder.path(), "copy " + std::to_string(i)));
    // The oldest has gone; the newest are there, and a changed copy is not.
    EXPECT_FALSE(wasWrittenByThisProgram(folder.path(), "copy 0"));
    EXPECT_TRUE(wasWrittenByThisProgram(folder.path(), "copy 1"));
    EXPECT_TRUE(wasWrittenByThisProgram(folder.path(), "copy 20"));
    EXPECT_FALSE(wasWrittenByThisProgram(folder.path(), "copy 20 "));
    // Writing one again moves it to the end, without a second line.
    ASSERT_TRUE(rememberWrittenSettings(folder.path(), "copy 1"));
    ASSERT_TRUE(rememberWrittenSettings(folder.path(), "copy 21"));
    EXPECT_TRUE(wasWrittenByThisProgram(folder.path(), "copy 1"));
    EXPECT_FALSE(wasWrittenByThisProgram(folder.path(), "copy 2"));
}

// On Windows the program's own folder sits inside the application-data
// folder and does not exist before the program first needs it.
TEST(SettingsCopyMemory, MakesTheProgramsOwnFolderWhenItIsMissing)
{
    TestFolder folder;
    const auto own = folder / "Wexel";
    ASSERT_TRUE(rememberWrittenSettings(own, "copy"));
    EXPECT_TRUE(wasWrittenByThisProgram(own, "copy"));
}
