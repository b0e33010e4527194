#include "transfer/editor_run.h"

#include <gtest/gtest.h>

#include "control/app_state.h"
#include "platform/test_folder.h"
#include "screen/text_screen.h"

namespace {

std::filesystem::path writeScript(const std::filesystem::path& file, const std::string& body)
{
    std::filesystem::create_directories(file.parent_path());
    writeWholeFile(file, "#!/bin/sh\n" + body);
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    return file;
}

}  // namespace

TEST(EditorRunTest, EditorArgumentsGiveTheFileAsOneArgument)
{
    TestFolder tools;
    const auto editor = writeScript(tools / "mijn editor.sh", "exit 0\n");
    const auto visual = writeScript(tools / "visual.sh", "exit 0\n");
    ScopedEnvironment visualVariable("VISUAL", (visual.string() + " --wait").c_str());
    ScopedEnvironment editorVariable("EDITOR", nullptr);

    using Args = std::vector<std::string>;
    EXPECT_EQ(editorArguments(editor.string(), "/tmp/x y/wexel.001"),
              (Args{editor.string(), "/tmp/x y/wexel.001"}));
    EXPECT_EQ(editorArguments("Notepad.exe", "wexel.001"),
              (Args{visual.string(), "--wait", "wexel.001"}));
    EXPECT_EQ(editorArguments("notepad.EXE", "wexel.001"),
              (Args{visual.string(), "--wait", "wexel.001"}));
    EXPECT_EQ(editorArguments("geen-editor-met-deze-naam", "wexel.001"), Args{});
    EXPECT_EQ(editorArguments("", "wexel.001"), Args{});
}

TEST(EditorRunTest, EditorPathWithBlanksEditsTheFile)
{
    TestFolder temp;
    TestFolder tools;
    TextScreen screen;
    AppState st;
    st.tempFolder = temp.path();
    st.screen = &screen;
    st.editorCommand =
        writeScript(tools / "map met spatie" / "editor.sh", "echo nieuw >> \"$1\"\n").string();
    writeWholeFile(temp / "wexel.001", "oud\n");
    EXPECT_TRUE(runEditor(st));
    EXPECT_EQ(readWholeFile(temp / "wexel.001"), "oud\nnieuw\n");

    st.editorCommand = (tools / "bestaat niet").string();
    EXPECT_FALSE(runEditor(st));
    EXPECT_EQ(readWholeFile(temp / "wexel.001"), "oud\nnieuw\n");
}

TEST(EditorRunTest, NormalisedEditFileEndsWithAnEmptyLine)
{
    TestFolder temp;
    AppState st;
    st.tempFolder = temp.path();
    struct Case {
        const char* saved;
        const char* normalised;
    };
    const Case cases[] = {
        {"a", "a\n\n"},      {"a\n", "a\n\n"},        {"a\r\n", "a\n\n"}, {"a\n\n", "a\n\n"},
        {"a\r\rb\r", "a\n\nb\n\n"}, {"", "\n"}, {"\n", "\n"},
    };
    for (const Case& c : cases) {
        writeWholeFile(temp / "wexel.001", c.saved);
        normaliseEditFile(st);
        EXPECT_EQ(readWholeFile(temp / "wexel.001"), c.normalised) << c.saved;
        EXPECT_FALSE(std::filesystem::exists(temp / "wexel.002"));
    }
}

TEST(EditorRunTest, PagesCompareByLinesWithLineEndsIgnored)
{
    TestFolder temp;
    AppState st;
    st.tempFolder = temp.path();
    st.pageFile = "p.html";
    struct Case {
        const char* rebuilt;
        const char* fetched;
        PageComparison result;
    };
    const Case cases[] = {
        {"a\r\nb\r\n", "a\r\nb\r\n", PageComparison::Unchanged},
        {"a\nb\n", "a\r\nb", PageComparison::Unchanged},
        {"a\nb\n", "a\nB\n", PageComparison::Changed},
        {"a\nb\n", "a\nb\n\n", PageComparison::Changed},
        {"a\n", "a \n", PageComparison::Changed},
    };
    for (const Case& c : cases) {
        writeWholeFile(temp / "wexel.002", c.rebuilt);
        writeWholeFile(temp / "p.html", c.fetched);
        EXPECT_EQ(comparePages(st), c.result) << c.rebuilt << " / " << c.fetched;
    }
    std::filesystem::remove(temp / "p.html");
    EXPECT_EQ(comparePages(st), PageComparison::Changed);
}

TEST(EditorRunTest, SameFileBytesComparesWholeFiles)
{
    // Blocks of 64 KiB are compared: lengths around a block's end count.
    TestFolder dir;
    const std::string block(1 << 16, 'x');
    const struct {
        const char* name;
        std::string a, b;
        bool same;
    } cases[] = {
        {"both empty", "", "", true},
        {"equal", "een\r\ntwee\n", "een\r\ntwee\n", true},
        {"a line end differs", "een\r\n", "een\n", false},
        {"one is the other's start", "een", "een\n", false},
        {"one block each, equal", block, block, true},
        {"one block, then one byte more", block, block + "y", false},
        {"a byte changed in the second block", block + "abc", block + "abd", false},
    };
    for (const auto& c : cases) {
        writeWholeFile(dir / "a", c.a);
        writeWholeFile(dir / "b", c.b);
        EXPECT_EQ(sameFileBytes(dir / "a", dir / "b"), c.same) << c.name;
        EXPECT_EQ(sameFileBytes(dir / "b", dir / "a"), c.same) << c.name;
    }
    EXPECT_FALSE(sameFileBytes(dir / "a", dir / "missing"));
}
