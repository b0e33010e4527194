#include "settings/settings_file.h"

#include "core/app_state.h"
#include "test_support/test_folder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// A state whose working folder and application-data folder are fresh.
struct SettingsFixture {
    TestFolder root;
    AppState st;
    SettingsFixture()
    {
        st.tempFolder = root / "temp";
        st.appDataFolder = root / "appdata";
        fs::create_directory(st.tempFolder);
        fs::create_directory(st.appDataFolder);
    }
    void give(const std::string& bytes) { writeWholeFile(settingsFile(st), bytes); }
    std::string working() const { return readWholeFile(settingsFile(st)); }
    std::string appData() const { return readWholeFile(appDataSettingsFile(st)); }
};

// Changes the colour-scheme line to "7".
bool setSchemeSeven(LineReader& in, LineWriter& out)
{
    copyLinesThrough(in, out, kColorsHeader);
    if (!in.atEnd())
        in.readLine();
    out.writeLine("7");
    copyRemainingLines(in, out);
    return true;
}

}  // namespace

TEST(SettingsRewrite, ChangesTheLineAndCopiesToAppData)
{
    SettingsFixture f;
    f.give(std::string(kDefaultSettings));
    ASSERT_TRUE(rewriteSettings(f.st, setSchemeSeven));
    EXPECT_EQ(f.working(), "-Notepad.exe\r\n[colors]\r\n7\r\n[profiles]\r\n");
    EXPECT_EQ(f.appData(), f.working());
    EXPECT_EQ(permissionBits(settingsFile(f.st)), 0600u);
    EXPECT_EQ(permissionBits(appDataSettingsFile(f.st)), 0600u);
    EXPECT_FALSE(fs::exists(settingsRewriteFile(f.st)));
}

TEST(SettingsRewrite, WithoutAppDataCopyLeavesAppDataAlone)
{
    SettingsFixture f;
    f.give(std::string(kDefaultSettings));
    writeWholeFile(appDataSettingsFile(f.st), "old");
    ASSERT_TRUE(rewriteSettings(f.st, setSchemeSeven, AppDataCopy::No));
    EXPECT_EQ(f.appData(), "old");
}

TEST(SettingsRewrite, LeftoverRewriteFileIsReplaced)
{
    SettingsFixture f;
    f.give(std::string(kDefaultSettings));
    writeWholeFile(settingsRewriteFile(f.st), "junk from an interrupted run\r\n");
    fs::permissions(settingsRewriteFile(f.st), fs::perms(0644));
    ASSERT_TRUE(rewriteSettings(f.st, setSchemeSeven));
    EXPECT_EQ(f.working(), "-Notepad.exe\r\n[colors]\r\n7\r\n[profiles]\r\n");
    EXPECT_EQ(permissionBits(settingsFile(f.st)), 0600u);
    EXPECT_FALSE(fs::exists(settingsRewriteFile(f.st)));
}

TEST(SettingsRewrite, FailuresKeepTheExistingFile)
{
    const std::string original =
        "-vi\r\n[colors]\r\n3\r\n[profiles]\r\n1\r\ns\r\nu\r\n\r\np\r\na\r\n\r\n";
    struct Case {
        const char* name;
        std::function<void(SettingsFixture&)> breakIt;
        SettingsEdit edit;
    } cases[] = {
        {"a folder where wexel.tmp goes",
         [](SettingsFixture& f) { fs::create_directory(settingsRewriteFile(f.st)); },
         setSchemeSeven},
        {"the edit gives up", [](SettingsFixture&) {},
         [](LineReader& in, LineWriter& out) {
             copyLinesThrough(in, out, kColorsHeader);
             return false;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFixture f;
        f.give(original);
        writeWholeFile(appDataSettingsFile(f.st), original);
        c.breakIt(f);
        EXPECT_FALSE(rewriteSettings(f.st, c.edit));
        EXPECT_EQ(f.working(), original);
        EXPECT_EQ(f.appData(), original);
    }
}

TEST(SettingsRewrite, UnwritableRewriteKeepsTheExistingFile)
{
    // "wexel.tmp" cannot be created: a folder of that name is in the way,
    // which no rights get around.
    SettingsFixture f;
    f.give(std::string(kDefaultSettings));
    fs::create_directory(settingsRewriteFile(f.st));
    writeWholeFile(settingsRewriteFile(f.st) / "inside", "x");
    EXPECT_FALSE(rewriteSettings(f.st, setSchemeSeven));
    EXPECT_EQ(f.working(), std::string(kDefaultSettings));
}

TEST(SettingsRewrite, MissingWorkingCopyChangesNothing)
{
    SettingsFixture f;
    EXPECT_FALSE(rewriteSettings(f.st, setSchemeSeven));
    EXPECT_FALSE(fs::exists(settingsFile(f.st)));
    EXPECT_FALSE(fs::exists(settingsRewriteFile(f.st)));
}

TEST(SettingsRewrite, CopiedLinesGetCrLf)
{
    SettingsFixture f;
    f.give("-a\r[colors]\n2\r\n[profiles]");
    ASSERT_TRUE(rewriteSettings(f.st, [](LineReader& in, LineWriter& out) {
        copyRemainingLines(in, out);
        return true;
    }));
    EXPECT_EQ(f.working(), "-a\r\n[colors]\r\n2\r\n[profiles]\r\n");
}

TEST(SchemeNumber, RoundingTable)
{
    struct Case {
        const char* line;
        int number;
    } cases[] = {
        {" 1", 1},   {"1", 1},     {"2", 2},
        {"  6", 6},  {"2.5", 2},   {"3.5", 4},
        {"2.50", 2}, {"2.501", 3}, {"2.49", 2},
        {"0.5", 0},  {"1.5", 2},   {"4.6", 5},
        {"9", 9},    {"", 0},      {"abc", 0},
        {"-3", -3},  {"+2", 2},    {"3x", 3},
        {"\t2", 2},  {".7", 1},    {"99999999999999999999", 999999999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(schemeNumberFromLine(c.line), c.number);
    }
}

TEST(ReadEditorAndScheme, FilesTable)
{
    const std::string huge(2 << 20, 'e');
    struct Case {
        std::string name;
        std::string bytes;
        std::string editor;
        int scheme;
    } cases[] = {
        {"default file", std::string(kDefaultSettings), "Notepad.exe", 1},
        {"second editor marked", " Notepad.exe\r\n-gedit\r\n[colors]\r\n2\r\n[profiles]\r\n",
         "gedit", 2},
        {"half to even down", "-vi\r\n[colors]\r\n2.5\r\n", "vi", 2},
        {"half to even up", "-vi\r\n[colors]\r\n3.5\r\n", "vi", 4},
        {"no dash line", " vi\r\n[colors]\r\n3\r\n[profiles]\r\n", "Notepad.exe", 3},
        {"dash only in a profile", "[colors]\r\n3\r\n[profiles]\r\n1\r\n-srv\r\n", "Notepad.exe",
         3},
        {"no colors", "-vi\r\n[profiles]\r\n1\r\n", "vi", 1},
        {"colors is the last line", "-vi\r\n[colors]", "vi", 1},
        {"scheme below 1", "-vi\r\n[colors]\r\n0\r\n", "vi", 1},
        {"negative scheme", "-vi\r\n[colors]\r\n-2\r\n", "vi", 1},
        {"scheme not a number", "-vi\r\n[colors]\r\nrood\r\n", "vi", 1},
        {"empty editor", "-\r\n[colors]\r\n2\r\n", "Notepad.exe", 2},
        {"CR-only line ends", "-vi\r[colors]\r5\r[profiles]\r", "vi", 5},
        {"LF line ends, no final end", "-vi\n[colors]\n 4", "vi", 4},
        {"NUL and high bytes", std::string("-v\0\xE9\r\n[colors]\r\n2\r\n", 19),
         std::string("v\0\xE9", 3), 2},
        {"megabyte editor line", "-" + huge + "\r\n[colors]\r\n6\r\n", huge, 6},
        {"empty file", "", "Notepad.exe", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFixture f;
        f.give(c.bytes);
        readEditorAndScheme(f.st);
        EXPECT_TRUE(f.st.editorCommand == c.editor);
        EXPECT_EQ(f.st.colorScheme, c.scheme);
    }
}

TEST(ReadEditorAndScheme, MissingFileGivesFallbacks)
{
    SettingsFixture f;
    readEditorAndScheme(f.st);
    EXPECT_EQ(f.st.editorCommand, "Notepad.exe");
    EXPECT_EQ(f.st.colorScheme, 1);
}
