/*
 * Runs real programs and small shell scripts to check exit statuses, argument passing, PATH lookup
 * and desktop opening. Tests that need a program of their own write it in a temporary folder, make
 * it executable and put that folder first on PATH, so that lookup meets it before the system's
 * tools. The opening tests wait for the openers to end before they read what the script left
 * behind.
 */
#include "platform/process.h"

#include "test_support/test_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

void waitForOpeners()
{
    // At most 4000 pauses of 5 ms, about 20 s: an opener that never ends makes the later checks
    // fail instead of hanging the run.
    for (int tries = 0; tries < 4000 && desktopOpenersRunning() > 0; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

}  // namespace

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
    // A single entry shows that the name was not split at its blank into several files.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(Process, FindOnPath)
{
    TestFolder dir;
    writeWholeFile(dir / "tool", "#!/bin/sh\n");
    fs::permissions(dir / "tool", fs::perms(0700));
    // Not made executable as `tool` was: lying in a PATH folder is not enough to be found.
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
    // The system folders stay on PATH because the script itself calls dirname.
    ScopedEnvironment path("PATH", (dir.path().string() + ":/usr/bin:/bin").c_str());
    EXPECT_TRUE(openWithDesktop("http://example.org/a b"));
    waitForOpeners();
    EXPECT_EQ(readWholeFile(dir / "seen"), "http://example.org/a b\n");
    // A leading dash would read as an option, so the opener must receive the name with ./ before
    // it.
    EXPECT_TRUE(openWithDesktop("-codes.txt"));
    waitForOpeners();
    EXPECT_EQ(readWholeFile(dir / "seen"), "./-codes.txt\n");
}

TEST(Process, OpenWithDesktopDoesNotWaitForTheViewer)
{
    // Without a desktop xdg-open runs the viewer itself and stays until it
    // is closed. This one stays until the test lets it go (at most 10 s).
    TestFolder dir;
    writeWholeFile(dir / "xdg-open",
                   "#!/bin/sh\ncd \"$(dirname \"$0\")\"\ntouch started\n"
                   "for i in $(seq 1000); do [ -e release ] && break; sleep 0.01; done\n"
                   "touch ended\n");
    fs::permissions(dir / "xdg-open", fs::perms(0700));
    ScopedEnvironment path("PATH", (dir.path().string() + ":/usr/bin:/bin").c_str());
    EXPECT_TRUE(openWithDesktop("http://example.org/"));
    // The script writes `ended` last, so its absence shows that the call returned while the script
    // was still running.
    EXPECT_FALSE(fs::exists(dir / "ended"));
    EXPECT_EQ(desktopOpenersRunning(), 1);

    // Must come before the wait, or the script would sit out its full 1000 rounds of 0.01 s.
    writeWholeFile(dir / "release", "");
    waitForOpeners();
    EXPECT_TRUE(fs::exists(dir / "ended"));
    EXPECT_EQ(desktopOpenersRunning(), 0);
    // It was waited for: no ended child stays behind.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    // ECHILD means no child at all; one still running would have made waitpid return 0.
    EXPECT_EQ(errno, ECHILD);
}
