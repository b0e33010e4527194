/*
 * Checks how an editor is chosen, started and waited for, and what happens to the text it leaves:
 * normalising the edit file and comparing pages. The Linux tests write small shell scripts into a
 * test folder and use them as editors, through PATH, VISUAL or a full path, so each test decides
 * what the editor does to the file. The last tests run CycleRun itself, with a progress that
 * records its messages and a question that the test answers.
 */
#include "cycle/editor_run.h"

#include <gtest/gtest.h>

#include "test_support/cycle_environments.h"
#include "core/messages.h"
#include "cycle/cycle_run.h"
#include "page/edited_text.h"
#include "page/rebuild.h"
#include "platform/files.h"
#include "platform/process.h"
#include "test_support/recorded_progress.h"
#include "test_support/test_folder.h"

namespace {

// The edit file's lines as written: with the platform editor's line end.
std::string withEditorLineEnds(std::string text)
{
    std::string result;
    // Only '\n' is replaced, so expected texts must be written with a bare '\n'; the '\r' of a
    // "\r\n" would stay in front of the platform's line end.
    for (char c : text) {
        if (c == '\n')
            result += editorLineEnd();
        else
            result += c;
    }
    return result;
}

// Returns the path it was given, so a call can stand where an editor's path is needed. Missing
// parent folders are made first, which lets a test ask for a script in a new folder with blanks in
// its name. When the command has no options of its own, `body` gets the edited file as $1.
std::filesystem::path writeScript(const std::filesystem::path& file, const std::string& body)
{
    std::filesystem::create_directories(file.parent_path());
    writeWholeFile(file, "#!/bin/sh\n" + body);
    // The script is started as a program of its own, which needs the execute permission.
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    return file;
}

}  // namespace

TEST(EditorRunTest, EditorLaunchGivesTheFileAsOneArgument)
{
#ifdef _WIN32
    // The skip returns from the test at run time, but the code below it is still compiled on
    // Windows and has to build there.
    GTEST_SKIP() << "shell-script editors and $VISUAL are Linux's";
#endif
    TestFolder tools;
    // The blank in the name matters: the whole path must come back as one argument, not cut in two
    // at "mijn".
    const auto editor = writeScript(tools / "mijn editor.sh", "exit 0\n");
    const auto visual = writeScript(tools / "visual.sh", "exit 0\n");
    // VISUAL holds a program and an option. The expected lists show that these become separate
    // arguments with the file after them: the script, --wait, wexel.001.
    ScopedEnvironment visualVariable("VISUAL", (visual.string() + " --wait").c_str());
    ScopedEnvironment editorVariable("EDITOR", nullptr);
    const EditorSurroundings window{true, true, false};

    using Args = std::vector<std::string>;
    EXPECT_EQ(editorLaunch(editor.string(), "/tmp/x y/wexel.001", window).arguments,
              (Args{editor.string(), "/tmp/x y/wexel.001"}));
    // PATH is left as it is in this test, so the result depends on there being no program called
    // Notepad.exe on it. The next check shows that upper and lower case in the default name make
    // no difference.
    EXPECT_EQ(editorLaunch("Notepad.exe", "wexel.001", window).arguments,
              (Args{visual.string(), "--wait", "wexel.001"}));
    EXPECT_EQ(editorLaunch("notepad.EXE", "wexel.001", window).arguments,
              (Args{visual.string(), "--wait", "wexel.001"}));
    // A name that cannot be found and an empty command both give an empty list, without even the
    // file in it. VISUAL is set at this point, yet it does not step in: it counts only for the
    // default name.
    EXPECT_EQ(editorLaunch("geen-editor-met-deze-naam", "wexel.001", window).arguments, Args{});
    EXPECT_EQ(editorLaunch("", "wexel.001", window).arguments, Args{});
}

// The editor choice among Linux programs on PATH; Windows has Notepad.
#ifndef _WIN32
// Stand-in editors on PATH, named like the real ones: which one the default
// "Notepad.exe" starts depends on where the person looks.
TEST(EditorRunTest, DefaultEditorIsWhereThePersonLooks)
{
    struct Case {
        const char* name;
        std::vector<std::string> onPath;
        const char* visual;
        const char* editor;
        EditorSurroundings where;  // window mode, display, started from a terminal
        // Compared word for word, so it includes the option an editor is started with, such as
        // --wait for gedit or --block for kate. An empty list means that no editor suits the
        // surroundings.
        std::vector<std::string> expected;
        bool inTerminal;
    };
    // In window mode a graphical editor goes before a terminal one: with {true, true, true} and
    // EDITOR set to vi, gedit is still chosen. On the command line a terminal turns this round:
    // {false, true, true} gives vi although gedit is there, and {false, true, false} gives gedit
    // again. A terminal editor is expected only where the third value is true.
    const std::vector<Case> cases = {
        {"window from a terminal: graphical although EDITOR is vi",
         {"gedit", "vi", "nano"},
         nullptr,
         "vi",
         {true, true, true},
         {"gedit", "--wait"},
         false},
        {"window from the desktop: graphical",
         {"kate", "vi"},
         nullptr,
         "vi",
         {true, true, false},
         {"kate", "--block"},
         false},
        {"window: the first known graphical one",
         {"mousepad", "gnome-text-editor", "gedit"},
         nullptr,
         nullptr,
         {true, true, false},
         {"gnome-text-editor", "--standalone"},
         false},
        {"window: a graphical VISUAL first",
         {"mijn-editor", "gedit"},
         "mijn-editor --wait",
         nullptr,
         {true, true, false},
         {"mijn-editor", "--wait"},
         false},
        {"window: a single-window VISUAL alone waits for its window",
         {"mousepad", "gedit"},
         "mousepad",
         nullptr,
         {true, true, false},
         {"mousepad", "--disable-server"},
         false},
        {"command line: a single-window EDITOR alone waits too",
         {"gedit"},
         nullptr,
         "gedit",
         {false, true, false},
         {"gedit", "--wait"},
         false},
        {"window: VISUAL not on PATH is passed over",
         {"gedit"},
         "ontbreekt",
         nullptr,
         {true, true, false},
         {"gedit", "--wait"},
         false},
        {"window, no graphical one, from a terminal: EDITOR's terminal editor",
         {"nano", "vi"},
         nullptr,
         "vi",
         {true, true, true},
         {"vi"},
         true},
        {"window, no graphical one, from a terminal: nano",
         {"nano", "vi"},
         nullptr,
         nullptr,
         {true, true, true},
         {"nano"},
         true},
        {"window, no graphical one, from the desktop: none",
         {"nano", "vi"},
         nullptr,
         "vi",
         {true, true, false},
         {},
         false},
        {"command line in a terminal: EDITOR's terminal editor",
         {"gedit", "vi"},
         nullptr,
         "vi",
         {false, true, true},
         {"vi"},
         true},
        {"command line without a terminal: graphical",
         {"gedit", "vi"},
         nullptr,
         "vi",
         {false, true, false},
         {"gedit", "--wait"},
         false},
        {"command line in a terminal without a display: nano",
         {"gedit", "nano", "vi"},
         nullptr,
         nullptr,
         {false, false, true},
         {"nano"},
         true},
        {"command line, neither: a non-terminal VISUAL",
         {"sed"},
         "sed -i s/a/b/",
         nullptr,
         {false, false, false},
         {"sed", "-i", "s/a/b/"},
         false},
        {"command line, neither: none",
         {"gedit", "nano"},
         nullptr,
         nullptr,
         {false, false, false},
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder tools;
        for (const std::string& name : c.onPath)
            writeScript(tools / name, "exit 0\n");
        // PATH is replaced, not extended. Otherwise editors installed on the machine could be
        // found as well and change the choice.
        ScopedEnvironment path("PATH", tools.path().c_str());
        ScopedEnvironment visual("VISUAL", c.visual);
        ScopedEnvironment editor("EDITOR", c.editor);
        const DesktopEditor chosen = desktopEditor(c.where);
        EXPECT_EQ(chosen.command, c.expected);
        EXPECT_EQ(chosen.inTerminal, c.inTerminal);
    }
}

// Where "Notepad.exe" stands for the desktop's editor, the person sees that
// editor's own name.
TEST(EditorRunTest, TheDefaultIsShownByTheDesktopEditorsName)
{
    TestFolder tools;
    writeScript(tools / "gedit", "exit 0\n");
    ScopedEnvironment path("PATH", tools.path().c_str());
    ScopedEnvironment visual("VISUAL", nullptr);
    ScopedEnvironment editor("EDITOR", nullptr);
    const EditorSurroundings window{true, true, false};
    EXPECT_EQ(shownEditorName("Notepad.exe", window), "gedit");
    EXPECT_EQ(shownEditorName("notepad.EXE", window), "gedit");
    // A command other than the default stands for no other editor, so the answer is empty, whether
    // or not gedit is there.
    EXPECT_EQ(shownEditorName("kate", window), "");
    // With a real program of that name on PATH, the default means that program and no longer
    // gedit. This is the same precedence that editorLaunch keeps.
    writeScript(tools / "Notepad.exe", "exit 0\n");
    EXPECT_EQ(shownEditorName("Notepad.exe", window), "");
}

TEST(EditorRunTest, TerminalEditorFromTheWindowSaysWhereTheTextIs)
{
    TestFolder tools;
    const auto standIn = writeScript(tools / "nano", "exit 0\n");
    for (bool commandLine : {false, true}) {
        SCOPED_TRACE(commandLine ? "command line" : "window");
        RecordedProgress progress;
        // The launch is put together by hand with inTerminal set, so only window mode differs
        // between the two runs. The message is expected for the window alone; on the command line
        // the person is already looking at the terminal.
        EXPECT_TRUE(startEditor({{standIn.string(), "wexel.001"}, true}, !commandLine, progress));
        EXPECT_EQ(progress.shown, commandLine ? std::vector<std::string>{}
                                              : std::vector<std::string>{kMessageEditorInTerminal});
    }
}
#endif

TEST(EditorRunTest, EditorPathWithBlanksEditsTheFile)
{
#ifdef _WIN32
    GTEST_SKIP()
        << "a shell-script editor is Linux's; the end-to-end tests run one through a bridge";
#endif
    TestFolder temp;
    TestFolder tools;
    RecordedProgress progress;
    EditorChoice editor{
        writeScript(tools / "map met spatie" / "editor.sh", "echo nieuw >> \"$1\"\n").string(),
        false};
    writeWholeFile(temp / "wexel.001", "oud\n");
    // The script appends to its first argument. The new line in the file therefore shows that the
    // path with blanks was started, that the file arrived as $1, and that the script had finished
    // before the call returned.
    EXPECT_TRUE(runEditorOn(editor, temp / "wexel.001", progress));
    EXPECT_EQ(readWholeFile(temp / "wexel.001"), "oud\nnieuw\n");

    // A command that names no program must give false and leave the file with the text of the
    // first run.
    editor.command = (tools / "bestaat niet").string();
    EXPECT_FALSE(runEditorOn(editor, temp / "wexel.001", progress));
    EXPECT_EQ(readWholeFile(temp / "wexel.001"), "oud\nnieuw\n");
}

#ifdef _WIN32
TEST(EditorRunTest, DefaultEditorIsNotepad)
{
    const std::optional<std::filesystem::path> found = findOnPath("Notepad.exe");
    ASSERT_TRUE(found.has_value());
    std::string program = found->string();
    // The case of the found path can vary, so it is lowered before comparing. The cast to unsigned
    // char is needed because std::tolower is undefined for negative values other than EOF.
    for (char& c : program)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(program.ends_with("\\notepad.exe")) << program;
    // The command's own spelling stays the first argument; the full path found above is not put in
    // its place.
    EXPECT_EQ(
        editorLaunch("Notepad.exe", "C:\\x y\\wexel.001", currentSurroundings(true)).arguments,
        (std::vector<std::string>{"Notepad.exe", "C:\\x y\\wexel.001"}));
}
#endif

TEST(EditorRunTest, NormalisedEditFileEndsWithAnEmptyLine)
{
    TestFolder temp;
    struct Case {
        const char* saved;
        const char* normalised;
    };
    // "\n", "\r\n" and a lone "\r" each count as one line end, so "a\r\rb\r" keeps its inner empty
    // line and becomes "a\n\nb\n\n". "a" gains two line ends, "a\n" one and "a\n\n" none. An empty
    // file becomes a single line end.
    const Case cases[] = {
        {"a", "a\n\n"},     {"a\n", "a\n\n"},           {"a\r\n", "a\n\n"},
        {"a\n\n", "a\n\n"}, {"a\r\rb\r", "a\n\nb\n\n"}, {"", "\n"},
        {"\n", "\n"},
    };
    for (const Case& c : cases) {
        writeWholeFile(temp / "wexel.001", c.saved);
        EXPECT_TRUE(normaliseEditFile(temp / "wexel.001", temp / "wexel.002"));
        EXPECT_EQ(readWholeFile(temp / "wexel.001"), withEditorLineEnds(c.normalised)) << c.saved;
        // Whatever normaliseEditFile does with its second path, nothing may be left there.
        EXPECT_FALSE(std::filesystem::exists(temp / "wexel.002"));
    }
}

TEST(EditorRunTest, PagesCompareByLinesWithLineEndsIgnored)
{
    TestFolder temp;
    struct Case {
        const char* rebuilt;
        const char* fetched;
        PageComparison result;
    };
    // Neither the kind of line end nor a missing last one counts, so "a\nb\n" equals "a\r\nb".
    // Letter case, a blank at the end of a line and an extra empty line do count as changes.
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
        EXPECT_EQ(comparePages(temp / "wexel.002", temp / "p.html"), c.result)
            << c.rebuilt << " / " << c.fetched;
    }
    // Without a fetched page to compare with, the answer must be Changed, not Unchanged.
    std::filesystem::remove(temp / "p.html");
    EXPECT_EQ(comparePages(temp / "wexel.002", temp / "p.html"), PageComparison::Changed);
}

#ifndef _WIN32
// The message stands in the message area while the editor runs: shown
// before it starts, cleared after it has ended.
TEST(EditorRunTest, MessageStandsWhileTheEditorRuns)
{
    TestFolder tools;
    const auto ran = tools / "ran";
    // The script creates the `ran` marker and the edit file, which does not exist before. The
    // file's marks before and after thus differ, and the quick end is not taken for an editor that
    // ended at once; with no question given, that would be EndedAtOnce instead of Done.
    const auto editor = writeScript(tools / "editor", "touch '" + ran.string() + "' \"$1\"\n");
    struct WatchingProgress : Progress {
        explicit WatchingProgress(std::filesystem::path file) : editorRan(std::move(file)) {}
        void show(std::string_view message) override
        {
            // The marker file exists only once the editor has run, so looking for it here turns
            // the order of events into text that can be compared.
            events.push_back(std::string(message) + (exists(editorRan) ? " after" : " before"));
        }
        void clear() override
        {
            events.push_back(exists(editorRan) ? "clear after" : "clear before");
        }
        void pause(int) override {}
        std::filesystem::path editorRan;
        std::vector<std::string> events;
    } progress(ran);
    ProgramEnvironment program(tools.path(), tools.path(), editor.string());
    CycleRun run({"127.0.0.1:1", "", "", "pagina.html", "A", ""}, program.environment, progress);
    EXPECT_EQ(run.runEditor(tools / "wexel.001"), EditorEnd::Done);
    EXPECT_EQ(progress.events, (std::vector<std::string>{
                                   std::string(kMessageEditorOpen) + " before", "clear after"}));
}

// An editor that ends at once without saving has handed the file to a copy
// of itself: the person is asked, or, with nobody to ask, the run ends.
TEST(EditorRunTest, AnEditorThatEndsAtOnceUnsavedIsAskedAbout)
{
    struct Case {
        const char* name;
        const char* script;
        // The outer optional says whether a question is set at all, the inner one whether it gets
        // an answer. An empty inner value is a question that was asked but that nobody could
        // answer.
        std::optional<std::optional<bool>> answer;  // none: no question given
        EditorEnd end;
        bool asked;
    };
    // The two "saved" cases end quickly but change the file's mark, the second by its time alone,
    // moved one minute on. "open for a while" leaves the file alone but sleeps 2.2 seconds, past
    // the limit of 2000 milliseconds. Where `asked` is false and the answer is "no", a question
    // put by mistake would show up as NotFinished.
    const Case cases[] = {
        {"saved at once", "echo x >> \"$1\"\n", std::optional<bool>(true), EditorEnd::Done, false},
        {"saved unchanged", "touch -d '+1 minute' \"$1\"\n", std::optional<bool>(false),
         EditorEnd::Done, false},
        {"done", "exit 0\n", std::optional<bool>(true), EditorEnd::Done, true},
        {"not done", "exit 0\n", std::optional<bool>(false), EditorEnd::NotFinished, true},
        {"nobody to answer", "exit 0\n", std::optional<bool>(), EditorEnd::EndedAtOnce, true},
        {"no question", "exit 0\n", std::nullopt, EditorEnd::EndedAtOnce, false},
        {"open for a while", "sleep 2.2\n", std::optional<bool>(false), EditorEnd::Done, false},
    };
    for (const Case& c : cases) {
        TestFolder tools;
        const auto editor = writeScript(tools / "editor", c.script);
        // The file has to be there before the run, so that the "saved unchanged" case has an
        // earlier time to differ from.
        writeWholeFile(tools / "wexel.001", "tekst\n");
        ProgramEnvironment program(tools.path(), tools.path(), editor.string());
        bool asked = false;
        CycleQuestions questions;
        // Without an answer in the case, doneEditing stays unset, which is how the run knows that
        // there is nobody to ask. The lambda holds `asked` and `c` by reference; both outlive the
        // run within this turn of the loop.
        if (c.answer)
            questions.doneEditing = [&] {
                asked = true;
                return *c.answer;
            };
        RecordedProgress progress;
        CycleRun run({"127.0.0.1:1", "", "", "pagina.html", "A", ""}, program.environment, progress,
                     questions);
        EXPECT_EQ(run.runEditor(tools / "wexel.001"), c.end) << c.name;
        // The end alone is not enough: Done comes both with and without a question, and so does
        // EndedAtOnce.
        EXPECT_EQ(asked, c.asked) << c.name;
    }
}
#endif
