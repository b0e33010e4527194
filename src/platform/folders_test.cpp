#include "platform/folders.h"

#include "test_support/test_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(Folders, EnvironmentValuesWinAndAreCreatedPrivate)
{
    TestFolder root;
    ScopedEnvironment appdata("appdata", (root / "a/b").c_str());
    ScopedEnvironment temp("temp", (root / "t").c_str());
    std::string error;
    EXPECT_EQ(resolveAppDataFolder(error), root / "a/b");
    EXPECT_EQ(resolveTempFolder(error), root / "t");
    EXPECT_EQ(permissionBits(root / "a/b"), 0700u);
    EXPECT_EQ(permissionBits(root / "t"), 0700u);
}

TEST(Folders, FallbacksWithoutEnvironment)
{
    TestFolder root;
    ScopedEnvironment appdata("appdata", nullptr);
    ScopedEnvironment temp("temp", nullptr);
    ScopedEnvironment config("XDG_CONFIG_HOME", (root / "config").c_str());
    ScopedEnvironment tmpdir("TMPDIR", root.path().c_str());
    std::string error;
    EXPECT_EQ(resolveAppDataFolder(error), root / "config/wexel");
    fs::path expectedTemp = root / ("wexel-" + std::to_string(geteuid()));
    EXPECT_EQ(resolveTempFolder(error), expectedTemp);
    EXPECT_EQ(permissionBits(expectedTemp), 0700u);

    // An open folder left by someone is closed again.
    chmod(expectedTemp.c_str(), 0777);
    EXPECT_EQ(resolveTempFolder(error), expectedTemp);
    EXPECT_EQ(permissionBits(expectedTemp), 0700u);
}

TEST(Folders, HomeConfigWhenNoXdgConfigHome)
{
    TestFolder root;
    ScopedEnvironment appdata("appdata", nullptr);
    ScopedEnvironment config("XDG_CONFIG_HOME", nullptr);
    ScopedEnvironment home("HOME", root.path().c_str());
    std::string error;
    EXPECT_EQ(resolveAppDataFolder(error), root / ".config/wexel");
}

TEST(Folders, TempFolderThatIsALinkOrAFileIsRefused)
{
    TestFolder root;
    fs::create_directory(root / "real");
    fs::create_directory_symlink(root / "real", root / "link");
    writeWholeFile(root / "file", "x");
    for (const char* name : {"link", "file"}) {
        SCOPED_TRACE(name);
        ScopedEnvironment temp("temp", (root / name).c_str());
        std::string error;
        EXPECT_TRUE(resolveTempFolder(error).empty());
        EXPECT_FALSE(error.empty());
    }
}

TEST(Folders, TempFolderOfAnotherUserIsRefused)
{
    TestFolder root;
    fs::create_directory(root / "theirs");
    if (chown((root / "theirs").c_str(), geteuid() + 1, getegid()) != 0)
        GTEST_SKIP() << "cannot give a folder to another user here";
    ScopedEnvironment temp("temp", (root / "theirs").c_str());
    std::string error;
    EXPECT_TRUE(resolveTempFolder(error).empty());
    EXPECT_NE(error.find("andere gebruiker"), std::string::npos);
}
