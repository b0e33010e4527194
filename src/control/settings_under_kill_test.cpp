// The settings file under SIGKILL. A child process runs the form's settings
// operations in a loop (save a profile, select the next one, delete one,
// switch colours, choose an editor, shut down and start again) and is
// killed at a random moment. The next start must find a complete settings
// file that holds every profile whose save had finished, none whose
// deletion had finished, the last colour and the last editor chosen.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include "core/app_state.h"
#include "control/startup.h"
#include "test_support/test_folder.h"
#include "screen/color_schemes.h"
#include "dialogs/color_switch.h"
#include "dialogs/editor_chooser.h"
#include "screen/form.h"
#include "screen/text_screen.h"
#include "settings/password_codec.h"
#include "dialogs/profile_deletion.h"
#include "dialogs/profile_view.h"
#include "settings/profile_store.h"
#include "settings/settings_file.h"
#include "settings/scheme_number.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 280;
constexpr double kShortestDelayMicroseconds = 2;
constexpr double kLongestDelayMicroseconds = 5000;
const std::string kAims[] = {"start", "save", "select", "delete", "color", "editor", "shutdown"};
constexpr int kMostProfiles = 12;
constexpr int kMostEditors = 20;

std::string serverOf(int id)
{
    return "host" + std::to_string(id) + "/site";
}
std::string userOf(int id)
{
    return "user " + std::to_string(id);
}
// Blank and codes above 127 too: every byte must come back as it went in.
std::string passwordOf(int id)
{
    return "pw \xE9" + std::to_string(id);
}
std::string pageOf(int id)
{
    return "page" + std::to_string(id) + ".html";
}

int idOfServer(const std::string& server)
{
    if (server.rfind("host", 0) != 0)
        return -1;
    return std::atoi(server.c_str() + 4);
}

void report(int fd, const std::string& line)
{
    const std::string text = line + "\n";
    if (::write(fd, text.data(), text.size()) < 0)
        _exit(3);
}

// What the next start of the program does before the form comes up.
void startLikeTheProgram(AppState& st, TextScreen& screen, const fs::path& temp,
                         const fs::path& appData)
{
    st.screen = &screen;
    st.tempFolder = temp;
    st.appDataFolder = appData;
    settleSettingsFile(st);
    setStartValues(st);
    readEditorAndScheme(st);
    applyColorScheme(st);
    drawForm(st);
    countProfileLines(st);
    showCurrentProfile(st);
    st.profileEdited = 0;
}

int countRecords(const AppState& st)
{
    return (st.profileLineCount - 1) / 7;
}

void typeKeys(TextScreen& screen, const std::string& text)
{
    for (char ch : text)
        screen.queueKey(std::string(1, ch));
}

// The child: never returns; it is killed. Reports "<what>+" before and
// "<what>-" after each operation.
[[noreturn]] void runOperations(const fs::path& temp, const fs::path& appData, unsigned seed,
                                int fd)
{
    std::mt19937 random(seed);
    int made = 0;
    for (;;) {
        AppState st;
        TextScreen screen;
        report(fd, "start+");
        startLikeTheProgram(st, screen, temp, appData);
        report(fd, "start-");
        for (int step = 0; step < 12; ++step) {
            const int records = countRecords(st);
            switch (random() % 6) {
            case 0:
            case 1:
                if (records < kMostProfiles) {
                    const int id = static_cast<int>(seed) * 1000 + made++;
                    st.profile.server = serverOf(id);
                    st.profile.userName = userOf(id);
                    st.passwordClear = passwordOf(id);
                    st.profile.pageFile = pageOf(id);
                    st.profile.fieldId = "a";
                    report(fd, "save+ " + std::to_string(id));
                    saveProfileAsNew(st, profileOnForm(st));
                    report(fd, "save- " + std::to_string(id));
                }
                break;
            case 2:
                if (records > 0) {
                    report(fd, "select+");
                    selectNextProfile(st);
                    report(fd, "select-");
                }
                break;
            case 3:
                if (records > 0) {
                    const int id = idOfServer(st.profile.server);
                    report(fd, "delete+ " + std::to_string(id));
                    screen.queueKey("j");
                    deleteCurrentProfile(st);
                    report(fd, "delete- " + std::to_string(id));
                }
                break;
            case 4: {
                const int next = followingColorScheme(st.colorScheme);
                report(fd, "color+ " + std::to_string(next));
                nextColorScheme(st);
                report(fd, "color- " + std::to_string(next));
                break;
            }
            default: {
                // Mostly names chosen before, now and then a new one.
                const std::string name = "e" + std::to_string(random() % kMostEditors);
                report(fd, "editor+ " + name);
                typeKeys(screen, name);
                screen.queueKey(Key::Enter);
                chooseEditor(st);
                report(fd, "editor- " + name);
                break;
            }
            }
        }
        report(fd, "shutdown+");
        shutDown(st);
        report(fd, "shutdown-");
    }
}

// What the settings must hold, as far as the reports tell.
struct Expected {
    std::set<int> profiles;          // saves that finished, minus finished deletions
    std::optional<int> savePending;  // a save that may or may not have happened
    std::optional<int> deletePending;
    int scheme = 1;
    std::optional<int> schemePending;
    std::set<std::string> editors = {"Notepad.exe"};
    std::string markedEditor = "Notepad.exe";
    std::optional<std::string> editorPending;

    void apply(const std::string& line)
    {
        std::istringstream words(line);
        std::string what;
        std::string value;
        words >> what >> value;
        if (what == "save+")
            savePending = std::stoi(value);
        else if (what == "save-") {
            profiles.insert(std::stoi(value));
            savePending.reset();
        } else if (what == "delete+")
            deletePending = std::stoi(value);
        else if (what == "delete-") {
            profiles.erase(std::stoi(value));
            deletePending.reset();
        } else if (what == "color+")
            schemePending = std::stoi(value);
        else if (what == "color-") {
            scheme = std::stoi(value);
            schemePending.reset();
        } else if (what == "editor+")
            editorPending = value;
        else if (what == "editor-") {
            editors.insert(value);
            markedEditor = value;
            editorPending.reset();
        }
    }
};

struct SettingsContent {
    std::vector<std::string> editorLines;
    int scheme = 0;
    std::vector<std::vector<std::string>> records;
};

// Splits the file and checks its form: CR LF after every line, the editor
// lines with one mark, "[colors]", the number, "[profiles]", whole records.
SettingsContent parseSettings(const std::string& text)
{
    SettingsContent content;
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "a last line without CR LF";
        if (end == std::string::npos)
            return content;
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    std::size_t i = 0;
    while (i < lines.size() && lines[i] != "[colors]")
        content.editorLines.push_back(lines[i++]);
    EXPECT_LT(i + 2, lines.size()) << "no [colors], number and [profiles]:\n" << text;
    if (i + 2 >= lines.size())
        return content;
    content.scheme = schemeNumberFromLine(lines[i + 1]);
    EXPECT_EQ(lines[i + 2], "[profiles]");
    i += 3;
    EXPECT_EQ((lines.size() - i) % 7, 0u) << "a record cut short:\n" << text;
    for (; i + 7 <= lines.size(); i += 7)
        content.records.emplace_back(lines.begin() + static_cast<long>(i),
                                     lines.begin() + static_cast<long>(i) + 7);
    return content;
}

void checkSettings(const std::string& text, Expected& expected, int round)
{
    SCOPED_TRACE("round " + std::to_string(round));
    const SettingsContent content = parseSettings(text);

    int marks = 0;
    std::string marked;
    std::set<std::string> editors;
    for (const std::string& line : content.editorLines) {
        ASSERT_FALSE(line.empty());
        ASSERT_TRUE(line[0] == '-' || line[0] == ' ') << line;
        editors.insert(line.substr(1));
        if (line[0] == '-') {
            ++marks;
            marked = line.substr(1);
        }
    }
    EXPECT_EQ(marks, 1);
    for (const std::string& editor : expected.editors)
        EXPECT_TRUE(editors.count(editor)) << "editor lost: " << editor;
    if (expected.editorPending && marked == *expected.editorPending) {
        expected.markedEditor = marked;
        expected.editors.insert(marked);
    }
    EXPECT_EQ(marked, expected.markedEditor);
    expected.editorPending.reset();

    if (expected.schemePending && content.scheme == *expected.schemePending)
        expected.scheme = content.scheme;
    EXPECT_EQ(content.scheme, expected.scheme);
    expected.schemePending.reset();

    std::set<int> found;
    int current = 0;
    for (const std::vector<std::string>& record : content.records) {
        const int id = idOfServer(record[1]);
        EXPECT_TRUE(record[0] == "1" || record[0] == "0") << record[0];
        current += record[0] == "1";
        EXPECT_EQ(record[1], serverOf(id));
        EXPECT_EQ(record[2], userOf(id));
        EXPECT_EQ(decodedPassword(record[3]), passwordOf(id));
        EXPECT_EQ(record[4], pageOf(id));
        EXPECT_EQ(record[5], "a");
        EXPECT_TRUE(found.insert(id).second) << "twice: " << id;
    }
    if (!content.records.empty()) {
        EXPECT_EQ(current, 1);
    }

    if (expected.savePending && found.count(*expected.savePending))
        expected.profiles.insert(*expected.savePending);
    if (expected.deletePending && !found.count(*expected.deletePending))
        expected.profiles.erase(*expected.deletePending);
    expected.savePending.reset();
    expected.deletePending.reset();
    EXPECT_EQ(found, expected.profiles) << text;
    expected.profiles = found;  // go on from what is there, also after a failure
}

class MemoryFolder {
  public:
    MemoryFolder()
    {
        std::error_code ec;
        const fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "wexel-kill-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~MemoryFolder()
    {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    fs::path operator/(const std::string& name) const { return path_ / name; }

  private:
    fs::path path_;
};

// The child's reports, line by line.
class ReportReader {
  public:
    explicit ReportReader(int fd) : fd_(fd) {}
    ~ReportReader() { ::close(fd_); }

    // Reads until a line that starts with `prefix` has come; false when the
    // child fell silent for seconds or ended.
    bool waitFor(const std::string& prefix)
    {
        for (;;) {
            for (; checked_ < lines_.size(); ++checked_)
                if (lines_[checked_].rfind(prefix, 0) == 0) {
                    ++checked_;
                    return true;
                }
            pollfd wait{fd_, POLLIN, 0};
            if (poll(&wait, 1, 10000) != 1 || !readSome())
                return false;
        }
    }
    void readToEnd()
    {
        while (readSome()) {
        }
    }
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    bool readSome()
    {
        char buffer[4096];
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got <= 0)
            return false;
        partial_.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end; (end = partial_.find('\n')) != std::string::npos;) {
            lines_.push_back(partial_.substr(0, end));
            partial_.erase(0, end + 1);
        }
        return true;
    }

    int fd_;
    std::string partial_;
    std::vector<std::string> lines_;
    std::size_t checked_ = 0;
};

}  // namespace

TEST(SettingsUnderKill, EveryFinishedChangeSurvivesAKillAtAnyMoment)
{
    // A memory file system where there is one: a killed process leaves
    // behind what it wrote either way, and the rounds run many times faster.
    MemoryFolder folder;
    const fs::path temp = folder / "temp";
    const fs::path appData = folder / "appdata";
    fs::create_directory(temp);
    fs::create_directory(appData);

    std::mt19937 random(20240611);
    Expected expected;
    std::map<std::string, int> killedDuring;
    for (int round = 1; round <= kRounds; ++round) {
        // Each round aims at one kind of operation: the kill comes a short
        // while (spread evenly on a log scale) after one of them began, so
        // it lands inside it or in the next few.
        const std::string aim = kAims[static_cast<std::size_t>(round) % std::size(kAims)];
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            runOperations(temp, appData, static_cast<unsigned>(round), pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        ReportReader reports(pipeEnds[0]);
        const bool began = reports.waitFor(aim + "+");
        std::uniform_real_distribution<double> exponent(std::log(kShortestDelayMicroseconds),
                                                        std::log(kLongestDelayMicroseconds));
        usleep(static_cast<useconds_t>(std::exp(exponent(random))));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(began) << "the child never began: " << aim;
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;

        reports.readToEnd();
        for (const std::string& line : reports.lines())
            expected.apply(line);
        const std::string& last = reports.lines().back();
        if (last.find('+') != std::string::npos)
            ++killedDuring[last.substr(0, last.find('+'))];

        // The next start.
        AppState next;
        TextScreen screen;
        startLikeTheProgram(next, screen, temp, appData);
        checkSettings(readWholeFile(temp / "wexel.ini"), expected, round);
        if (HasFailure())
            return;
    }
    // Every kind of operation was cut off in the middle at least once.
    for (const std::string& aim : kAims)
        EXPECT_GT(killedDuring[aim], 0) << aim;
}
