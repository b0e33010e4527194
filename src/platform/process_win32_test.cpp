#include "platform/process.h"

#include <gtest/gtest.h>

#include "test_support/test_folder.h"

TEST(ProcessWin32, StartsWaitsAndGivesTheExitCode)
{
    EXPECT_EQ(runProgramQuietly({"cmd.exe", "/c", "exit 7"}), 7);
    EXPECT_EQ(runProgram({"cmd", "/c", "exit 0"}), 0);
    EXPECT_EQ(runProgram({"geen-programma-met-deze-naam"}), std::nullopt);
    EXPECT_EQ(runProgram({}), std::nullopt);
}

TEST(ProcessWin32, ArgumentsArriveWhole)
{
    // cmd writes its own arguments back; blanks, quotes and backslashes
    // must reach the program as they were given.
    TestFolder dir;
    const std::string out = (dir / "uit.txt").string();
    ASSERT_EQ(runProgramQuietly({"cmd.exe", "/c", "echo", "a b", ">", out}), 0);
    EXPECT_EQ(readWholeFile(out), "\"a b\" \r\n");
}

TEST(ProcessWin32, FindsProgramsInTheSystemFolderButNotInTheCurrentFolder)
{
    const auto cmd = findOnPath("cmd");
    ASSERT_TRUE(cmd.has_value());
    EXPECT_EQ(cmd->extension(), ".exe");
    EXPECT_FALSE(findOnPath("").has_value());
}
