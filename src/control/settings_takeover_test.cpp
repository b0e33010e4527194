/*
 * Checks how a settings file in the start folder is judged, taken over, left alone or asked about,
 * using real files with real permissions in a fresh test folder. The tests follow the program's
 * own order: look at the file, settle it at start-up, then let the window ask about what start-up
 * left open. State passes from one step to the next in AppState, where st.settingsAwaitingConsent
 * holds the open question and st.lastCycle.outcomeMessage what the person is told. The outcome is
 * read back from the settings files, the start folder and vorige-instellingen. The window test
 * needs a second thread to press the keys, because the question blocks the thread that asks it.
 */
#include "control/settings_takeover.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "core/app_state.h"
#include "core/messages.h"
#include "dialogs/settings_copy_memory.h"
#include "dialogs/settings_takeover_question.h"
#include "screen/text_screen.h"
#include "test_support/test_folder.h"

namespace fs = std::filesystem;

namespace {

// A profile is seven lines: current flag, server, user, stored password, page, field and fields
// present. The empty line at the end is therefore the seventh line of the record, not a separator;
// without it the record would be cut short.
const std::string kOneProfile =
    "-vi\r\n[colors]\r\n3\r\n[profiles]\r\n1\r\nftp.a.nl\r\njan\r\nxx\r\na.html\r\na\r\n\r\n";
// The same profile (another current flag and fields present), one more.
const std::string kOneMore =
    "-gedit\r\n[colors]\r\n2\r\n[profiles]\r\n0\r\nftp.a.nl\r\njan\r\nxx\r\n"
    "a.html\r\na\r\nB\r\n1\r\nftp.b.nl\r\npiet\r\nyy\r\nb.html\r\nb\r\n\r\n";
// Differs from kOneProfile in the password line alone (zz for xx), so a comparison by server and
// user only would miss the change.
const std::string kOtherPassword =
    "-vi\r\n[colors]\r\n3\r\n[profiles]\r\n1\r\nftp.a.nl\r\njan\r\nzz\r\na.html\r\na\r\n\r\n";
const std::string kNoProfiles = "-vi\r\n[colors]\r\n3\r\n[profiles]\r\n";

struct Folders {
    // Must stay the first member: members are initialised in order of declaration, and the three
    // paths below are built from it.
    TestFolder root;
    fs::path start = root / "start";
    fs::path appdata = root / "appdata";
    fs::path temp = root / "temp";
    Folders()
    {
        fs::create_directory(start);
        fs::create_directory(appdata);
        fs::create_directory(temp);
        // Set outright because create_directory obeys the umask: under umask 002 the folder would
        // be 0775, which counts as writable by others, and the tests that expect a take-over would
        // fail.
        chmod(start.c_str(), 0755);
    }
    // Fills by hand what startUp would have filled. An empty list stands for a start of the
    // window, {"b"} for a cycle on the command line; the two are treated differently when a
    // profile would go.
    AppState state(std::vector<std::string> arguments) const
    {
        AppState st;
        st.startFolder = start.string();
        st.appDataFolder = appdata;
        st.tempFolder = temp;
        st.arguments = arguments;
        for (const std::string& argument : arguments)
            st.argumentText += (st.argumentText.empty() ? "" : " ") + argument;
        return st;
    }
    fs::path kept() const { return appdata / "vorige-instellingen"; }
    // Gives 0 when the folder does not exist, and also when a plain file stands in its place, so a
    // test can ask without knowing whether anything was kept.
    int keptCount() const
    {
        return fs::is_directory(kept())
                   ? static_cast<int>(std::distance(fs::directory_iterator(kept()), {}))
                   : 0;
    }
};

}  // namespace

TEST(SettingsTakeOver, WhatIsFoundInTheStartFolder)
{
    using Kind = BroughtAlongSettings::Kind;
    // The settings held are kOneProfile in all cases. The untrusted cases bring kOneMore, which
    // the first case shows to be Safe, so it is the mode or the owner that turns them down and not
    // the content.
    struct Case {
        const char* name;
        std::string brought;
        unsigned fileMode, folderMode;
        bool otherOwner;
        Kind kind;
        FileTrust trust;
    } cases[] = {
        {"own, others read only", kOneMore, 0644, 0755, false, Kind::Safe, FileTrust::Own},
        {"drops a profile", kNoProfiles, 0600, 0700, false, Kind::ChangesProfiles, FileTrust::Own},
        {"changes a password", kOtherPassword, 0600, 0700, false, Kind::ChangesProfiles,
         FileTrust::Own},
        {"group may write it", kOneMore, 0664, 0755, false, Kind::NotTrusted,
         FileTrust::OthersCanWrite},
        {"anyone may write it", kOneMore, 0666, 0755, false, Kind::NotTrusted,
         FileTrust::OthersCanWrite},
        {"world-writable folder", kOneMore, 0644, 0777, false, Kind::NotTrusted,
         FileTrust::FolderOthersCanWrite},
        {"shared folder with the sticky bit", kOneMore, 0600, 01777, false, Kind::NotTrusted,
         FileTrust::FolderOthersCanWrite},
        {"group folder", kOneMore, 0600, 0775, false, Kind::NotTrusted,
         FileTrust::FolderOthersCanWrite},
        {"another user's file", kOneMore, 0644, 0755, true, Kind::NotTrusted, FileTrust::NotOwn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.otherOwner && geteuid() != 0)
            continue;  // only root can give a file away
        Folders folders;
        writeWholeFile(folders.appdata / "wexel.ini", kOneProfile);
        const fs::path brought = folders.start / "wexel.ini";
        writeWholeFile(brought, c.brought);
        // A separate chmod, since the umask applies when the file is made: with umask 022 a file
        // asked for as 0666 would come out as 0644 and the case would test nothing.
        chmod(brought.c_str(), c.fileMode);
        chmod(folders.start.c_str(), c.folderMode);
        if (c.otherOwner) {
            ASSERT_EQ(chown(brought.c_str(), 65534, 65534), 0);
        }
        const BroughtAlongSettings found = lookAtBroughtAlongSettings(folders.state({}));
        EXPECT_EQ(found.kind, c.kind);
        EXPECT_EQ(found.trust, c.trust);
    }
}

// The link points to kOneMore, which drops no profile, so the content gives no reason to refuse
// it.
TEST(SettingsTakeOver, ALinkIsNotTakenOver)
{
    Folders folders;
    writeWholeFile(folders.root / "elsewhere.ini", kOneMore);
    fs::create_symlink(folders.root / "elsewhere.ini", folders.start / "wexel.ini");
    EXPECT_EQ(lookAtBroughtAlongSettings(folders.state({})).kind,
              BroughtAlongSettings::Kind::NotTrusted);
}

TEST(SettingsTakeOver, TheCopyThisProgramWroteIsNotTakenBack)
{
    Folders folders;
    writeWholeFile(folders.appdata / "wexel.ini", kOneMore);
    writeWholeFile(folders.start / "wexel.ini", kOneProfile);
    // Without this record the file in the start folder would count as one that drops ftp.b.nl, and
    // start-up would have something to say. The empty message and the empty errors below show that
    // an own copy is passed over in silence.
    ASSERT_TRUE(rememberWrittenSettings(folders.appdata, kOneProfile));
    AppState st = folders.state({"b"});
    std::ostringstream errors;
    settleBroughtAlongSettings(st, errors);
    EXPECT_EQ(readWholeFile(folders.appdata / "wexel.ini"), kOneMore);
    EXPECT_EQ(readWholeFile(folders.start / "wexel.ini"), kOneProfile);
    EXPECT_EQ(errors.str(), "");
    EXPECT_EQ(st.lastCycle.outcomeMessage, "");
    // Changed since it was written: it is the person's again.
    writeWholeFile(folders.start / "wexel.ini", kOneMore + "0\r\nc\r\nd\r\n\r\ne\r\nf\r\n\r\n");
    // Both profiles held now are still in the file and a third has been added, so it is Safe. The
    // remembered content no longer matches, which is what ends its standing as an own copy.
    EXPECT_EQ(lookAtBroughtAlongSettings(st).kind, BroughtAlongSettings::Kind::Safe);
}

TEST(SettingsTakeOver, WhatStartUpDoesAndSays)
{
    struct Case {
        const char* name;
        std::string brought;
        unsigned folderMode;
        std::vector<std::string> arguments;
        bool keptFolderBlocked;  // vorige-instellingen cannot be made
        std::string appDataAfter;
        // A take-over moves the file, so it is gone from the start folder exactly in the case
        // where its content reached the application-data folder.
        bool broughtStays;
        std::string message;
        std::string errorsHold;
        bool awaitsConsent;
    } cases[] = {
        {"safe: taken over, the previous kept",
         kOneMore,
         0755,
         {"b"},
         false,
         kOneMore,
         false,
         kMessageSettingsKept,
         "de vorige staan in",
         false},
        {"safe, but no copy of the previous can be made",
         kOneMore,
         0755,
         {"b"},
         true,
         kOneProfile,
         true,
         kMessageSettingsNotTakenOver,
         "niet worden overgenomen",
         false},
        {"not trusted: left alone",
         kOneMore,
         0777,
         {"b"},
         false,
         kOneProfile,
         true,
         kMessageSettingsNotTrusted,
         "anderen kunnen in de map schrijven",
         false},
        {"drops a profile, command line without a terminal",
         kNoProfiles,
         0755,
         {"b"},
         false,
         kOneProfile,
         true,
         kMessageSettingsNotTakenOver,
         "zonder terminal",
         false},
        {"drops a profile, window: asked there",
         kNoProfiles,
         0755,
         {},
         false,
         kOneProfile,
         true,
         "",
         "",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folders folders;
        writeWholeFile(folders.appdata / "wexel.ini", kOneProfile);
        writeWholeFile(folders.start / "wexel.ini", c.brought);
        chmod(folders.start.c_str(), c.folderMode);
        // A plain file on the folder's path stops the folder from being made, for root too, whom a
        // read-only mode would not stop.
        if (c.keptFolderBlocked)
            writeWholeFile(folders.kept(), "");
        AppState st = folders.state(c.arguments);
        std::ostringstream errors;
        settleBroughtAlongSettings(st, errors);
        EXPECT_EQ(readWholeFile(folders.appdata / "wexel.ini"), c.appDataAfter);
        EXPECT_EQ(fs::exists(folders.start / "wexel.ini"), c.broughtStays);
        EXPECT_EQ(st.lastCycle.outcomeMessage, c.message);
        EXPECT_NE(errors.str().find(c.errorsHold), std::string::npos) << errors.str();
        EXPECT_EQ(!st.settingsAwaitingConsent.empty(), c.awaitsConsent);
        if (c.message == kMessageSettingsKept) {
            // An ASSERT, because the next line dereferences the iterator, which is not allowed
            // when the folder is empty.
            ASSERT_EQ(folders.keptCount(), 1);
            EXPECT_EQ(readWholeFile(fs::directory_iterator(folders.kept())->path()), kOneProfile);
        } else if (!c.keptFolderBlocked) {
            EXPECT_EQ(folders.keptCount(), 0);
        }
    }
}

TEST(SettingsTakeOver, TheWindowAsksBeforeAProfileGoes)
{
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "j" : "n");
        Folders folders;
        writeWholeFile(folders.appdata / "wexel.ini", kOneMore);
        // By the time the window asks, the program has already made its working copy, so this test
        // needs one as well.
        writeWholeFile(folders.temp / "wexel.ini", kOneMore);
        writeWholeFile(folders.start / "wexel.ini", kOneProfile);  // without ftp.b.nl
        AppState st = folders.state({});
        TextScreen screen;
        st.screen = &screen;
        std::ostringstream errors;
        settleBroughtAlongSettings(st, errors);
        // Stops here, before the thread exists: returning from the test with a thread not yet
        // joined would end the whole test program.
        ASSERT_FALSE(st.settingsAwaitingConsent.empty());

        // The question, read off the screen while it waits; other keys
        // are no answer.
        std::vector<std::string> rows;
        std::thread person([&] {
            // Rows and columns count from 1. Trailing blanks are cut off; for a blank row
            // find_last_not_of gives npos, and npos + 1 is 0, so the text becomes empty.
            const auto row = [&](int r) {
                std::string text;
                for (int column = 1; column <= kScreenColumns; ++column)
                    text += static_cast<char>(screen.charAt(r, column));
                return text.substr(0, text.find_last_not_of(' ') + 1);
            };
            // The last line is written just before the wait for a key.
            for (int wait = 0; wait < 2000 && row(10).find("n laat beide") == std::string::npos;
                 ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // The wait above gives up after 2000 turns of 5 ms, about ten seconds. The rows are
            // then taken as they are and the keys still queued, so a wrong screen shows up as
            // failed expectations.
            for (int r = 1; r <= kScreenRows; ++r)
                rows.push_back(row(r));
            // Were x taken as a no, the round that answers j would find the old settings still in
            // place.
            screen.queueKey("x");
            screen.queueKey(yes ? "j" : "n");
        });
        askAboutBroughtAlongSettings(st);
        // Join before reading rows: the other thread fills them without a lock.
        person.join();
        // rows counts from 0 and the screen from 1, so this is screen row 3.
        const std::string question = rows[2];
        EXPECT_EQ(question.find("   Instellingen uit "), 0u) << question;
        EXPECT_NE(question.find(" overnemen? (j/n)"), std::string::npos) << question;
        EXPECT_LE(question.size(), 69u);
        // The profile is named by user, server, page and field; its password line, yy, is not
        // shown.
        EXPECT_EQ(rows[6], "     vervalt: piet@ftp.b.nl b.html b");
        EXPECT_NE(rows[9].find("vorige-instellingen"), std::string::npos);

        const std::string expected = yes ? kOneProfile : kOneMore;
        EXPECT_EQ(readWholeFile(folders.appdata / "wexel.ini"), expected);
        // The working copy has to follow on j. shutDown moves a working copy that differs over the
        // application-data file, so an old one would undo the take-over at the end of the run.
        EXPECT_EQ(readWholeFile(folders.temp / "wexel.ini"), expected);
        EXPECT_EQ(fs::exists(folders.start / "wexel.ini"), !yes);
        EXPECT_EQ(folders.keptCount(), yes ? 1 : 0);
        EXPECT_EQ(st.lastCycle.outcomeMessage,
                  yes ? kMessageSettingsKept : kMessageSettingsNotTakenOver);
        if (yes) {
            // kOneMore marks gedit and kOneProfile marks vi, so this value shows that the editor
            // was read from the new settings.
            EXPECT_EQ(st.editorCommand, "vi");
        }
    }
}

TEST(SettingsTakeOver, TheQuestionFitsTheWindow)
{
    EXPECT_EQ(takeOverQuestion("/home/jan"), "Instellingen uit /home/jan overnemen? (j/n)");
    // The path is 10 + 80 + 5 = 95 characters and the fixed words around it take 34, so the full
    // question would be 129 long.
    const std::string deep = "/home/jan/" + std::string(80, 'm') + "/eind";
    const std::string question = takeOverQuestion(deep);
    // An exact size, not an upper limit: the shortened path has to use all the room there is. The
    // dots replace the beginning of the path, and its end, /eind, stays readable.
    EXPECT_EQ(question.size(), static_cast<std::size_t>(kScreenColumns - 6));
    EXPECT_EQ(question.find("Instellingen uit ...mmm"), 0u) << question;
    EXPECT_NE(question.find("m/eind overnemen? (j/n)"), std::string::npos) << question;
}
