#include "transfer/editor_run.h"

#include <gtest/gtest.h>

#include "control/app_state.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/test_folder.h"
#include "screen/text_screen.h"

namespace {

// The edit file's lines as written: with the platform editor's line end.
std::string withEditorLineEnds(std::string text)
{
    std::string result;
    for (char c : text) {
        if (c == '\n')
            result += editorLineEnd();
        else
            result += c;
    }
    return result;
}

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
#ifdef _WIN32
    GTEST_SKIP() << "shell-script editors and $VISUAL are Linux's";
#endif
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
#ifdef _WIN32
    GTEST_SKIP() << "a shell-script editor is Linux's; the end-to-end tests run one through a bridge";
#endif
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

#ifdef _WIN32
TEST(EditorRunTest, DefaultEditorIsNotepad)
{
    const std::optional<std::filesystem::path> found = findOnPath("Notepad.exe");
    ASSERT_TRUE(found.has_value());
    std::string program = found->string();
    for (char& c : program)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(program.ends_with("\\notepad.exe")) << program;
    EXPECT_EQ(editorArguments("Notepad.exe", "C:\\x y\\wexel.001"),
              (std::vector<std::string>{"Notepad.exe", "C:\\x y\\wexel.001"}));
}
#endif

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
        EXPECT_EQ(readWholeFile(temp / "wexel.001"), withEditorLineEnds(c.normalised)) << c.saved;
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
