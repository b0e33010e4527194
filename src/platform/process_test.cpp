#include "platform/process.h"

#include "platform/test_folder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(Process, ExitStatusOrFailureToStart)
{
    EXPECT_EQ(runProgram({"true"}), 0);
    EXPECT_EQ(runProgram({"false"}), 1);
    EXPECT_EQ(runProgram({"no-such-program-wexel-test"}), std::nullopt);
    EXPECT_EQ(runProgram({}), std::nullopt);
}

TEST(Process, ArgumentsReachTheProgramUnchanged)
{
    TestFolder dir;
    // Blanks, quotes and shell characters stay part of one argument.
    std::string name = "a b;$(x)'\"|c";
    ASSERT_EQ(runProgram({"touch", (dir / name).string()}), 0);
    EXPECT_TRUE(fs::exists(dir / name));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(Process, FindOnPath)
{
    TestFolder dir;
    writeWholeFile(dir / "tool", "#!/bin/sh\n");
    fs::permissions(dir / "tool", fs::perms(0700));
    writeWholeFile(dir / "plain", "");
    ScopedEnvironment path("PATH", (dir.path().string() + ":/usr/bin:/bin").c_str());
    EXPECT_EQ(findOnPath("tool"), dir / "tool");
    EXPECT_EQ(findOnPath("plain"), std::nullopt);
    EXPECT_EQ(findOnPath("no-such-program-wexel-test"), std::nullopt);
    EXPECT_EQ(findOnPath((dir / "tool").string()), dir / "tool");
    EXPECT_EQ(findOnPath(""), std::nullopt);
}

TEST(Process, OpenWithDesktopRunsXdgOpenWithoutShell)
{
    TestFolder dir;
    // A stand-in xdg-open that records its one argument.
    writeWholeFile(dir / "xdg-open",
                   "#!/bin/sh\nprintf '%s\\n' \"$1\" > \"$(dirname \"$0\")/seen\"\n");
    fs::permissions(dir / "xdg-open", fs::perms(0700));
    ScopedEnvironment path("PATH", (dir.path().string() + ":/usr/bin:/bin").c_str());
    EXPECT_TRUE(openWithDesktop("http://example.org/a b"));
    EXPECT_EQ(readWholeFile(dir / "seen"), "http://example.org/a b\n");
    EXPECT_TRUE(openWithDesktop("-codes.txt"));
    EXPECT_EQ(readWholeFile(dir / "seen"), "./-codes.txt\n");
}
