#include "platform/settings_copy_place.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include "test_support/test_folder.h"

namespace fs = std::filesystem;

TEST(SettingsCopyPlace, TheProgramsOwnFolderSendsTheCopyToDocuments)
{
    // The Start-menu shortcut starts the program in its own folder, as
    // this test program runs in its own.
    wchar_t name[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameW(nullptr, name, MAX_PATH), 0u);
    const fs::path program = fs::path(name).parent_path();
    PWSTR known = nullptr;
    ASSERT_EQ(SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_CREATE, nullptr, &known), S_OK);
    const fs::path documents = known;
    CoTaskMemFree(known);

    EXPECT_EQ(settingsCopyFolder(program), documents);
    EXPECT_EQ(settingsCopyFolder(program / "."), documents);
    TestFolder elsewhere;
    EXPECT_EQ(settingsCopyFolder(elsewhere.path()), elsewhere.path());
    EXPECT_EQ(settingsCopyFolder(fs::path()), fs::path());
}
