/*
 * Checks start-up and shutdown against real folders on disk. Some tests call the functions in this
 * process on an AppState from stateFor; the others start the built program through runBinary and
 * judge its exit code, its two output streams and the files it leaves. RunFolders gives a test its
 * own start, application-data and temporary folder, so the state that runs share is what lies in
 * those folders. Where a running first copy is needed, the test process plays it by holding an
 * InstanceLock while the program runs.
 */
#include "control/startup.h"

#include "core/app_state.h"
#include "platform/front_request.h"
#include "platform/instance_lock.h"
#include "test_support/test_folder.h"
#include "screen/text_screen.h"
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include <fcntl.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Compared byte for byte with the output of "-h", so a changed blank or line end in the usage text
// fails the test.
const std::string kUsage = "\n"
                           "  Alleen wexel geeft de gebruikersinterface, wexel b geeft het\n"
                           "  2e veld van het actuele profiel, of anders alles invullen:\n"
                           "\n"
                           "  wexel ftp.voorbeeld.nl user pass file.ext a\n"
                           "\n"
                           "  a staat voor het 1e veld, b voor het 2e, enz.\n";

// Differs from the default settings in editor (vi), colour scheme (3) and in having one profile,
// so a test can tell from the bytes which file won.
const std::string kStore =
    "-vi\r\n[colors]\r\n3\r\n[profiles]\r\n1\r\ns\r\nu\r\n\r\np\r\na\r\n\r\n";

// The three folders of a run.
struct RunFolders {
    // Declared first because members are initialised in this order: the three paths below are
    // built from root.
    TestFolder root;
    fs::path start = root / "start";
    fs::path appdata = root / "appdata";
    fs::path temp = root / "temp";
    RunFolders()
    {
        fs::create_directory(start);
        fs::create_directory(appdata);
        fs::create_directory(temp);
    }
    // Counts the direct entries, lock files included, without going into subfolders. An empty
    // folder gives 0.
    int entries(const fs::path& folder) const
    {
        return static_cast<int>(
            std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }
};

struct RunResult {
    // Stays -1 when the program did not end by itself, for instance when a signal stopped it, so
    // it cannot be taken for an exit code.
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the real program with its folders set, as a user would.
RunResult runBinary(const RunFolders& folders, const std::vector<std::string>& arguments)
{
    // The output goes to files in root, beside the three folders and not in them, so that it does
    // not disturb the entry counts.
    const fs::path outFile = folders.root / "stdout";
    const fs::path errFile = folders.root / "stderr";
    // All changes to the current folder, environment and streams happen in the child. The test
    // process keeps its own, and later runs start from the same state.
    pid_t child = fork();
    if (child == 0) {
        int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        dup2(err, 2);
        // _exit leaves the child without running the exit handlers and stream flushes it inherited
        // from the test process. 126 and 127 differ from the codes 0 and 10 that tests expect.
        if (chdir(folders.start.c_str()) != 0)
            _exit(126);
        setenv("appdata", folders.appdata.c_str(), 1);
        setenv("temp", folders.temp.c_str(), 1);
        // Without these two the program finds no X11 or Wayland display, so a run on a desktop
        // machine behaves like one on a machine without a screen.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        std::vector<char*> argv{const_cast<char*>(WEXEL_BINARY)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        // execv finds the end of the arguments by this null pointer. The casts are there because
        // it takes char* and does not write to the strings.
        argv.push_back(nullptr);
        execv(WEXEL_BINARY, argv.data());
        // Reached when execv fails, since a successful call does not return.
        _exit(127);
    }
    RunResult result;
    int status = 0;
    // The wait must come before the files are read: until the program has ended, its output may be
    // incomplete.
    waitpid(child, &status, 0);
    // An exit with code 10 gives 10; an end by a signal gives -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readWholeFile(outFile);
    result.err = readWholeFile(errFile);
    fs::remove(outFile);
    fs::remove(errFile);
    return result;
}

// Fills in just the three folders, for tests that call settleSettingsFile or shutDown directly
// without startUp.
AppState stateFor(const RunFolders& folders)
{
    AppState st;
    st.startFolder = folders.start.string();
    st.appDataFolder = folders.appdata;
    st.tempFolder = folders.temp;
    return st;
}

}  // namespace

TEST(StartUp, SettingsFileLocationsTable)
{
    // Longer than kStore by a second block of lines, so the last two rows can tell the leftover
    // from the application-data file.
    const std::string leftover = kStore + "0\r\nx\r\ny\r\n\r\nz\r\nb\r\n\r\n";
    const std::string defaults(kDefaultSettings);
    struct Case {
        std::string name;
        std::string inAppData, inTemp;  // "" = no file
        std::string expected;           // in appdata and temp afterwards
    } cases[] = {
        {"first start: the default file", "", "", defaults},
        {"the application-data file", kStore, "", kStore},
        {"it wins over a leftover working copy", kStore, leftover, kStore},
        {"a leftover working copy is taken back", "", leftover, leftover},
    };
    // Each row gets new folders, so no file of an earlier row can serve as a leftover. Both places
    // must end with the same bytes: the working copy is made from the application-data file after
    // that one is settled.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunFolders folders;
        if (!c.inAppData.empty())
            writeWholeFile(folders.appdata / "wexel.ini", c.inAppData);
        if (!c.inTemp.empty())
            writeWholeFile(folders.temp / "wexel.ini", c.inTemp);
        AppState st = stateFor(folders);
        EXPECT_TRUE(settleSettingsFile(st));
        EXPECT_EQ(readWholeFile(folders.appdata / "wexel.ini"), c.expected);
        EXPECT_EQ(readWholeFile(folders.temp / "wexel.ini"), c.expected);
        // 0600 is read and write for the owner alone; the file holds the profiles' passwords. Both
        // copies are checked, as each is made separately.
        EXPECT_EQ(permissionBits(folders.appdata / "wexel.ini"), 0600u);
        EXPECT_EQ(permissionBits(folders.temp / "wexel.ini"), 0600u);
        // Just wexel.ini may remain: no half-written or helper file beside it.
        EXPECT_EQ(folders.entries(folders.appdata), 1);
    }
}

// A working copy that cannot be written would leave an older one in place,
// and that goes back over the settings at the end: the start stops.
TEST(StartUp, AWorkingCopyThatCannotBeWrittenStopsTheStart)
{
    RunFolders folders;
    writeWholeFile(folders.appdata / "wexel.ini", kStore);
    // A folder with something in it takes the working copy's name. A file cannot be renamed over
    // it, and unlike taken-away write rights this also stops a test run as root.
    std::filesystem::create_directories(folders.temp / "wexel.ini" / "bezet");
    AppState st = stateFor(folders);
    EXPECT_FALSE(settleSettingsFile(st));
    EXPECT_EQ(readWholeFile(folders.appdata / "wexel.ini"), kStore);
}

// A usage request is a single argument in exactly the listed spelling: "-H" and "-h x" are not
// one. Command-line mode is a separate matter: it holds for every row with an argument, so also
// for "-h" itself.
TEST(StartUp, UsageRequestTable)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string text;
        bool usage;
        bool commandLine;
    } cases[] = {
        {{}, "", false, false},
        {{"-h"}, "-h", true, true},
        {{"/h"}, "/h", true, true},
        {{"-H"}, "-H", false, true},
        {{"/H"}, "/H", false, true},
        {{"/?"}, "/?", true, true},
        {{"/?", "b"}, "/? b", false, true},
        {{"-h", "x"}, "-h x", false, true},
        {{"b"}, "b", false, true},
        {{"srv", "u", "p", "f.html", "a"}, "srv u p f.html a", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        AppState st;
        setArguments(st, c.arguments);
        EXPECT_EQ(st.argumentText, c.text);
        EXPECT_EQ(isUsageRequest(st), c.usage);
        EXPECT_EQ(st.commandLineMode(), c.commandLine);
    }
}

// startUp moves the whole test process into the temporary folder, so the test notes the current
// folder first and goes back before it ends. Otherwise later tests would start in a folder of this
// one. The scheme 3.5 comes out as 4: the fraction is rounded, not cut off.
TEST(StartUp, InProcessStartReadsEditorAndSchemeAndMovesIntoTemp)
{
    RunFolders folders;
    writeWholeFile(folders.appdata / "wexel.ini", "-vi\r\n[colors]\r\n3.5\r\n[profiles]\r\n");
    ScopedEnvironment appdata("appdata", folders.appdata.c_str());
    ScopedEnvironment temp("temp", folders.temp.c_str());
    const fs::path before = fs::current_path();
    AppState st;
    RunLocks locks;
    std::ostringstream console;
    std::ostringstream errors;
    // An empty result means the run goes on; a number here would be an exit code.
    EXPECT_EQ(startUp(st, {"b"}, locks, console, errors), std::nullopt);
    // current_path gives the path with links resolved, so this holds as long as the test folder's
    // path contains no symbolic link.
    EXPECT_EQ(fs::current_path(), folders.temp);
    fs::current_path(before);
    EXPECT_EQ(st.startFolder, before.string());
    EXPECT_EQ(st.editorCommand, "vi");
    EXPECT_EQ(st.colorScheme, 4);
    EXPECT_EQ(console.str(), "");
    EXPECT_EQ(errors.str(), "");
}

// Unlike "--help", these requests are answered after the settings are settled. With empty folders
// that leaves the default file in both places, with identical bytes.
TEST(StartUp, UsageTextWithEmptyFolders)
{
    for (const char* request : {"-h", "/h"}) {
        SCOPED_TRACE(request);
        RunFolders folders;
        RunResult run = runBinary(folders, {request});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, kUsage);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(readWholeFile(folders.appdata / "wexel.ini"),
                  "-Notepad.exe\r\n[colors]\r\n 1\r\n[profiles]\r\n");
        EXPECT_EQ(readWholeFile(folders.temp / "wexel.ini"),
                  readWholeFile(folders.appdata / "wexel.ini"));
    }
}

// The settings file in the start folder must stay there, which shows that the locks come before
// the takeover of that file. A window start and "-h" end with 0, the cycle "b" with 10.
TEST(StartUp, SecondCopyEndsAtOnceAndTouchesNothing)
{
    // The first copy shares the temporary folder, or runs with one of its
    // own and shares only the settings file's folder.
    for (const bool sharesTemp : {true, false}) {
        SCOPED_TRACE(sharesTemp ? "same temporary folder" : "same settings folder only");
        RunFolders folders;
        writeWholeFile(folders.start / "wexel.ini", kStore);
        InstanceLock firstCopy;
        ASSERT_EQ(firstCopy.acquire(sharesTemp ? folders.temp : folders.appdata),
                  InstanceLock::Result::Acquired);
        for (std::vector<std::string> arguments :
             {std::vector<std::string>{}, std::vector<std::string>{"-h"},
              std::vector<std::string>{"b"}}) {
            RunResult run = runBinary(folders, arguments);
            // A cycle asked for on the command line did not run: not a success.
            EXPECT_EQ(run.status, arguments == std::vector<std::string>{"b"} ? 10 : 0);
            EXPECT_EQ(run.out, "");
            // The first copy has no window here to bring forward.
            EXPECT_EQ(run.err, arguments == std::vector<std::string>{"-h"}
                                   ? ""
                                   : "wexel: Wexel draait al\n");
            EXPECT_EQ(readWholeFile(folders.start / "wexel.ini"), kStore);
            // With a shared temporary folder the run stops at that lock and makes none in the
            // application-data folder: 0 entries. In the other case the one entry belongs to the
            // first copy, and the lock file in the temporary folder is the run's own.
            EXPECT_EQ(folders.entries(folders.appdata), sharesTemp ? 0 : 1);  // the lock file
            EXPECT_EQ(folders.entries(folders.temp), 1);                      // the lock file only
        }
    }
}

TEST(StartUp, SecondStartBringsTheRunningWindowForward)
{
    RunFolders folders;
    InstanceLock firstCopy;
    ASSERT_EQ(firstCopy.acquire(folders.temp), InstanceLock::Result::Acquired);
    // Atomic because the listener may call back from another thread, and declared before the
    // listener so that it outlives it.
    std::atomic<int> requests{0};
    FrontRequestListener window;
    ASSERT_TRUE(window.start(folders.temp, [&requests] { ++requests; }));
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"b"}}) {
        RunResult run = runBinary(folders, arguments);
        EXPECT_EQ(run.status, arguments.empty() ? 0 : 10);
        EXPECT_EQ(run.err, "wexel: Wexel draait al; het venster is naar voren gehaald\n");
    }
    // One request for each of the two runs. The count is read without waiting, so a request must
    // have been handled by the time its run has ended.
    EXPECT_EQ(requests, 2);
}

// --help and --version answer before the lock and the settings: they work
// while another copy runs and leave every folder as it was.
TEST(StartUp, HelpAndVersionTouchNothing)
{
    RunFolders folders;
    InstanceLock firstCopy;
    ASSERT_EQ(firstCopy.acquire(folders.temp), InstanceLock::Result::Acquired);
    const struct {
        const char* option;
        std::string out;
    } cases[] = {
        {"--version", "wexel " WEXEL_VERSION "\n"},
        {"--help", kUsage},  // begins with the usage text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        RunResult run = runBinary(folders, {c.option});
        EXPECT_EQ(run.status, 0);
        // Compares just the beginning, as the help goes on after the usage text. Output shorter
        // than expected fails the comparison too.
        EXPECT_EQ(run.out.substr(0, c.out.size()), c.out);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(folders.entries(folders.appdata), 0);
        EXPECT_EQ(folders.entries(folders.temp), 1);  // the first copy's lock
    }
    // The help says where the settings, kept edits and versions live.
    const std::string help = runBinary(folders, {"--help"}).out;
    // The line end is part of the search, so each path must close its line: a longer path that
    // merely begins with it does not count.
    for (const fs::path& place :
         {folders.appdata / "wexel.ini", folders.appdata / "bewaard", folders.appdata / "versies"})
        EXPECT_NE(help.find(place.string() + "\n"), std::string::npos) << place;
}

// "-h" is used because it needs the folders, where "--help" would be answered before they are
// looked at. The message must name the folder and the reason, as in "tijdelijke map <path> is geen
// map".
TEST(StartUp, UnsafeTempFolderIsRefusedWithWhatIsWrong)
{
    const struct {
        const char* name;
        std::function<void(const RunFolders&)> make;
        const char* says;
    } cases[] = {
        {"a symbolic link to a folder",
         [](const RunFolders& folders) {
             fs::create_directory_symlink(folders.root / "elsewhere", folders.temp);
         },
         "is een symbolische koppeling"},
        {"a file", [](const RunFolders& folders) { writeWholeFile(folders.temp, "x"); },
         "is geen map"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunFolders folders;
        // RunFolders has already made a real folder here; it has to go before the row can put a
        // link or a file under the same name.
        fs::remove(folders.temp);
        fs::create_directory(folders.root / "elsewhere");
        c.make(folders);
        RunResult run = runBinary(folders, {"-h"});
        EXPECT_NE(run.status, 0);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("tijdelijke map " + folders.temp.string() + " " + c.says),
                  std::string::npos)
            << run.err;
        // Nothing may have been written through the link. The empty application-data folder shows
        // that the refusal comes before any lock or settings file is made there.
        EXPECT_EQ(folders.entries(folders.root / "elsewhere"), 0);
        EXPECT_EQ(folders.entries(folders.appdata), 0);
    }
}

TEST(ShutDown, DeletesWorkFilesAndPutsTheSettingsBack)
{
    RunFolders folders;
    AppState st = stateFor(folders);
    TextScreen screen;
    st.screen = &screen;
    // Puts something on the screen, so that the blank at (1, 1) afterwards proves it was cleared.
    screen.write("x");
    st.profile.pageFile = "www/../index.html";
    st.lastCycle.fetchedPageFile = "site/vorige.html";  // fetched before another profile was chosen
    // The page path contains "..", and "../index.html" seen from the temporary folder is this
    // file. It must survive while the index.html inside the temporary folder goes.
    writeWholeFile(folders.root / "index.html", "outside the temporary folder");
    for (const char* name : {"index.html", "vorige.html", "wexel.bak", "wexel.001", "wexel.ans",
                             "codes.txt", "wexel.lock"})
        writeWholeFile(folders.temp / name, "work");
    writeWholeFile(folders.temp / "wexel.ini", kStore);
    writeWholeFile(folders.appdata / "wexel.ini", "older");

    shutDown(st);
    EXPECT_EQ(readWholeFile(folders.appdata / "wexel.ini"), kStore);
    EXPECT_EQ(permissionBits(folders.appdata / "wexel.ini"), 0600u);
    // Of the eight files put there, seven go: six work files are deleted and wexel.ini moves back.
    EXPECT_EQ(folders.entries(folders.temp), 1);  // the lock file
    EXPECT_EQ(readWholeFile(folders.root / "index.html"), "outside the temporary folder");
    EXPECT_EQ(screen.charAt(1, 1), ' ');

    // A second run of the shutdown changes nothing.
    shutDown(st);
    // By now there is no working copy left to move; the settings put back the first time must not
    // be lost for that.
    EXPECT_EQ(readWholeFile(folders.appdata / "wexel.ini"), kStore);
}

TEST(ShutDown, WorkingCopyStaysWhenItCannotBePutBack)
{
    RunFolders folders;
    AppState st = stateFor(folders);
    // A folder that does not exist, so the move back fails. The working copy is then the one place
    // that still holds the settings.
    st.appDataFolder = folders.root / "gone";
    writeWholeFile(folders.temp / "wexel.ini", kStore);
    shutDown(st);
    EXPECT_EQ(readWholeFile(folders.temp / "wexel.ini"), kStore);
}

TEST(ShutDown, NextStartAfterARunWithoutShutdown)
{
    // A run that ended without its shutdown left its working copy; the
    // application-data file is missing too, so that copy comes back.
    RunFolders folders;
    writeWholeFile(folders.temp / "wexel.ini", kStore);
    // "-h" is enough for this, since the settings are settled before the usage text is written.
    RunResult run = runBinary(folders, {"-h"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(readWholeFile(folders.appdata / "wexel.ini"), kStore);
}
