#include "settings/profile_store.h"

#include "core/app_state.h"
#include "test_support/test_folder.h"
#include "settings/password_codec.h"
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <vector>

namespace fs = std::filesystem;

namespace {

// Record lines are counted from the one after "[profiles]". The lines before it have to survive
// each rewrite, because the tests compare complete files.
const std::string kHeader = "-Notepad.exe\r\n[colors]\r\n 1\r\n[profiles]\r\n";

// The members stand in the order of the lines in the file, and the tests fill them by position.
struct Record {
    std::string flag;
    std::string server;
    std::string user;
    std::string password;  // clear text
    std::string page;
    std::string field;
    std::string present;
};

// Encodes the password on the way in, so that a load, which decodes it, gives back the clear text
// written in the test.
std::string recordBytes(const Record& r)
{
    std::string bytes;
    for (const std::string& line :
         {r.flag, r.server, r.user, encodedPassword(r.password), r.page, r.field, r.present})
        bytes += line + "\r\n";
    return bytes;
}

// Three profiles; `current` (1..3) carries the flag.
std::string threeProfiles(int current)
{
    std::string bytes = kHeader;
    const Record records[] = {
        {"0", "ftp.een.nl", "jan", "abc", "index.html", "a", "B"},
        {"0", "ftp.twee.nl/www/sub", "piet", "", "p.htm", "b", ""},
        {"0", "ftp.drie.nl", "kees", "g h", "d.html", "c", "@"},
    };
    for (int i = 0; i < 3; ++i) {
        Record r = records[i];
        // The flags in the table are overwritten here. With `current` 0 no record gets "1", which
        // is how the older records must look after a new one has been saved behind them.
        r.flag = i + 1 == current ? "1" : "0";
        bytes += recordBytes(r);
    }
    return bytes;
}

std::string oneProfile()
{
    return kHeader + recordBytes({"1", "ftp.een.nl", "jan", "abc", "index.html", "a", "A"});
}

// Gives each test its own state with separate temp and application-data folders, so a test can
// tell a rewrite that reached both copies from one that changed only the working copy.
struct StoreFixture {
    TestFolder root;
    AppState st;
    StoreFixture()
    {
        st.tempFolder = root / "temp";
        st.appDataFolder = root / "appdata";
        fs::create_directory(st.tempFolder);
        fs::create_directory(st.appDataFolder);
    }
    void give(const std::string& bytes) { writeWholeFile(settingsFile(st), bytes); }
    std::string working() const { return readWholeFile(settingsFile(st)); }
    std::string appData() const { return readWholeFile(appDataSettingsFile(st)); }
    // Starts as the form does.
    std::optional<LoadedProfile> start()
    {
        // Loading does not set profileLineCount, yet selectNextProfile and selectPreviousProfile
        // need it to wrap, so it is counted here.
        countProfileLines(st);
        return loadCurrentProfile(st);
    }
};

}  // namespace

TEST(ProfileStore, LoadsTheFlaggedRecord)
{
    StoreFixture f;
    f.give(threeProfiles(2));
    const std::optional<LoadedProfile> loaded = f.start();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->number, 2);
    EXPECT_EQ(loaded->status, "   (a, b, c, enz. tm. laatste veld.)        ");
    EXPECT_EQ(f.st.profileLine, 8);
    EXPECT_EQ(f.st.profileNumber, 2);
    EXPECT_EQ(f.st.profileLineCount, 22);
    EXPECT_EQ(f.st.profile.server, "ftp.twee.nl/www/sub");
    EXPECT_EQ(f.st.profile.userName, "piet");
    EXPECT_EQ(f.st.profile.password, "");
    EXPECT_EQ(f.st.profile.pageFile, "p.htm");
    EXPECT_EQ(f.st.profile.fieldId, "b");
    EXPECT_EQ(f.st.profile.fieldsPresent, "");
    // Loading alone leaves the password the form's box stands for alone.
    EXPECT_EQ(f.st.passwordClear, "");
    EXPECT_FALSE(f.st.lastCycle.outcomeForStatusLine);
}

// What the status line says at the load; empty where the last cycle's
// message stays.
TEST(ProfileStore, StatusLineTable)
{
    const std::string previous;
    // The three inputs work together. After FetchFailed an empty `present` gives no text, but a
    // stored "B" is still listed, because statusText stays silent there only for an empty value.
    // FieldMissing with letters stored gives its message only when the page was fetched.
    struct Case {
        std::string present;
        std::optional<CycleOutcome> outcome;  // of a cycle no load has shown yet
        bool pageFetched;
        std::string shown;
    } cases[] = {
        {"", {}, false, "   (a, b, c, enz. tm. laatste veld.)        "},
        {"", CycleOutcome::FetchFailed, true, previous},
        {"", CycleOutcome::LoginFailed, false, previous},
        {"", CycleOutcome::PageEmpty, true, previous},
        {"", CycleOutcome::Uploaded, true, "   (a, b, c, enz. tm. laatste veld.)        "},
        {"@", {}, true, "          Geen ID gevonden                  "},
        {"@", CycleOutcome::FetchFailed, false, previous},
        {"@", CycleOutcome::NoMarkers, true, "          Geen ID gevonden                  "},
        {"A", {}, false, "       Aanwezige velden: a                  "},
        {"B", CycleOutcome::FetchFailed, false, "       Aanwezige velden: a en b             "},
        {"C", {}, true, "       Aanwezige velden: a tm c             "},
        {"Z", {}, true, "       Aanwezige velden: a tm z             "},
        {"C", CycleOutcome::FieldMissing, true, "          ID niet gevonden                  "},
        {"A", CycleOutcome::FieldMissing, true, "          ID niet gevonden                  "},
        {"C", CycleOutcome::FieldMissing, false, previous},
        {"C", CycleOutcome::FieldUnclosed, true, previous},
        {"C", CycleOutcome::EditorFailed, true, previous},
        {"C", CycleOutcome::Unchanged, true, "       Aanwezige velden: a tm c             "},
        {"CDE", {}, false, "       Aanwezige velden: a tm cde           "},
    };
    for (const Case& c : cases) {
        // The outcome is traced as its number, with -1 for a load without one.
        SCOPED_TRACE(c.present + "/" +
                     std::to_string(c.outcome ? static_cast<int>(*c.outcome) : -1) + "/" +
                     (c.pageFetched ? "fetched" : "not fetched"));
        StoreFixture f;
        f.give(kHeader + recordBytes({"1", "s", "u", "p", "f", "a", c.present}));
        f.st.lastCycle.outcomeForStatusLine = c.outcome;
        f.st.lastCycle.pageFetched = c.pageFetched;
        EXPECT_EQ(loadCurrentProfile(f.st).value().status, c.shown);
        // The load uses up the outcome in every row, also where the text it gives is empty.
        EXPECT_FALSE(f.st.lastCycle.outcomeForStatusLine);
    }
}

TEST(ProfileStore, FailedFetchMessageStaysUntilTheNextLoad)
{
    StoreFixture f;
    f.give(kHeader + recordBytes({"1", "s", "u", "p", "f", "a", ""}));
    f.st.lastCycle.outcomeForStatusLine = CycleOutcome::FetchFailed;
    // This load gives an empty status and clears the outcome, so the next one finds none and falls
    // back to the ordinary text.
    EXPECT_EQ(loadCurrentProfile(f.st).value().status, "");
    EXPECT_EQ(loadCurrentProfile(f.st).value().status,
              "   (a, b, c, enz. tm. laatste veld.)        ");
}

TEST(ProfileStore, PageDownPageUpWrapTable)
{
    struct Case {
        const char* name;
        std::string store;
        std::vector<std::string> keys;  // "down" or "up"
        std::vector<int> lines;         // profileLine after each key
    } cases[] = {
        {"three, down from the second", threeProfiles(2), {"down", "down", "down"}, {15, 1, 8}},
        {"three, up from the first", threeProfiles(1), {"up", "up", "up"}, {15, 8, 1}},
        {"one profile", oneProfile(), {"down", "up"}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreFixture f;
        f.give(c.store);
        f.start();
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            if (c.keys[i] == "down")
                selectNextProfile(f.st);
            else
                selectPreviousProfile(f.st);
            EXPECT_EQ(f.st.profileLine, c.lines[i]);
            // Whole division turns a flag line into a profile number: (15 - 1) / 7 + 1 is 3.
            EXPECT_EQ(f.st.profileNumber, (c.lines[i] - 1) / 7 + 1);
            // Only the flag moved: the file is the store with that record flagged.
            if (c.store == oneProfile())
                EXPECT_EQ(f.working(), oneProfile());
            else
                EXPECT_EQ(f.working(), threeProfiles((c.lines[i] - 1) / 7 + 1));
            // Selecting updates the application-data copy as well, unlike rewriteFieldsPresent.
            EXPECT_EQ(f.appData(), f.working());
        }
    }
}

TEST(ProfileStore, SelectingLoadsTheChosenValues)
{
    StoreFixture f;
    f.give(threeProfiles(1));
    f.start();
    // selectProfile takes its target from the state. With profileEdited at 1 it would first save
    // the form, and a save that succeeds replaces this line number.
    f.st.profileLine = 15;
    EXPECT_EQ(selectProfile(f.st).value().number, 3);
    EXPECT_EQ(f.st.profile.server, "ftp.drie.nl");
    EXPECT_EQ(f.st.profile.password, "g h");
    EXPECT_EQ(f.st.profile.fieldsPresent, "@");
    EXPECT_EQ(f.working(), threeProfiles(3));
}

TEST(ProfileStore, SavingAsNewAppendsTheCurrentLastRecord)
{
    StoreFixture f;
    f.give(threeProfiles(2));
    f.start();
    f.st.profile.server = "nieuw.nl";
    // profileOnForm takes the password from passwordClear and not from st.profile, so this is the
    // value that must reach the file.
    f.st.passwordClear = "abc";
    f.st.profileEdited = 1;
    EXPECT_TRUE(saveProfileAsNew(f.st, profileOnForm(f.st)));
    const std::string expected =
        threeProfiles(0) + "1\r\nnieuw.nl\r\npiet\r\n000908\r\np.htm\r\nb\r\n\r\n";
    EXPECT_EQ(f.working(), expected);
    EXPECT_EQ(f.appData(), expected);
    EXPECT_EQ(permissionBits(settingsFile(f.st)), 0600u);
    EXPECT_EQ(f.st.profileLine, 22);
    EXPECT_EQ(f.st.profileNumber, 4);
    EXPECT_EQ(f.st.profileLineCount, 29);
    EXPECT_EQ(f.st.profileEdited, 0);
    EXPECT_EQ(f.st.profile.password, "abc");

    // Saving again stores an identical record once more.
    saveProfileAsNew(f.st, profileOnForm(f.st));
    // No search is made for an equal record: a second save adds seven more lines, and the count
    // goes from 29 to 36.
    EXPECT_EQ(f.st.profileNumber, 5);
    EXPECT_EQ(f.st.profileLineCount, 36);
}

TEST(ProfileStore, SavingOnAnEmptyStore)
{
    StoreFixture f;
    f.give(std::string(kDefaultSettings));
    // Without a server or a page file nothing is stored.
    for (const auto& [server, page] : {std::pair{"s", ""}, {"", "p"}, {"  ", "p"}}) {
        // Spaces alone count as blank, so "  " is refused like an empty server. The user name and
        // field letter may be empty, as the save further down shows.
        f.st.profile.server = server;
        f.st.profile.pageFile = page;
        EXPECT_FALSE(saveProfileAsNew(f.st, profileOnForm(f.st)));
        EXPECT_EQ(f.working(), std::string(kDefaultSettings));
    }
    f.st.profile.server = "s";
    f.st.profile.pageFile = "p";
    saveProfileAsNew(f.st, profileOnForm(f.st));
    // Each empty value still takes a line of its own. Without those lines the record would be
    // shorter than seven and a following one would start in the wrong place.
    EXPECT_EQ(f.working(), std::string(kDefaultSettings) + "1\r\ns\r\n\r\n\r\np\r\n\r\n\r\n");
    EXPECT_EQ(f.st.profileLine, 1);
    EXPECT_EQ(f.st.profileNumber, 1);
    EXPECT_EQ(f.st.profileLineCount, 8);
}

TEST(ProfileStore, PageDownAfterAnEditSavesAndShowsTheNewProfile)
{
    StoreFixture f;
    f.give(threeProfiles(2));
    f.start();
    f.st.profile.userName = "gewijzigd";
    f.st.passwordClear = "";
    f.st.profileEdited = 1;
    // The step down first moves profileLine from 8 to 15, but the pending edit is then saved as a
    // new record, which sets profileLine to 22. The selection uses that value, so profile 4 is
    // shown and not the third.
    EXPECT_EQ(selectNextProfile(f.st).value().number, 4);
    EXPECT_EQ(f.st.profileLine, 22);
    EXPECT_EQ(f.st.profileNumber, 4);
    EXPECT_EQ(f.st.profile.userName, "gewijzigd");
    EXPECT_EQ(f.working(),
              threeProfiles(0) + "1\r\nftp.twee.nl/www/sub\r\ngewijzigd\r\n\r\np.htm\r\nb\r\n\r\n");
}

TEST(ProfileStore, FailedSaveKeepsTheEditPending)
{
    StoreFixture f;
    f.give(threeProfiles(2));
    f.start();
    // A folder under the name of the rewrite file makes the rewrite fail.
    fs::create_directory(settingsRewriteFile(f.st));
    f.st.profile.server = "nieuw";
    f.st.profileEdited = 1;
    saveProfileAsNew(f.st, profileOnForm(f.st));
    EXPECT_EQ(f.working(), threeProfiles(2));
    // saveProfileAsNew clears the mark at its start and must set it again on failure, or the edit
    // would no longer be saved at the next selection. Line and number change only after a
    // successful rewrite.
    EXPECT_EQ(f.st.profileEdited, 1);
    EXPECT_EQ(f.st.profileNumber, 2);
}

TEST(ProfileStore, FieldsPresentRewrite)
{
    StoreFixture f;
    f.give(threeProfiles(2));
    // A text that no rewrite would produce, so any write to this copy would show. No start() is
    // needed, as rewriteFieldsPresent looks up the current record in the file itself.
    writeWholeFile(appDataSettingsFile(f.st), "appdata copy");
    rewriteFieldsPresent(f.st, "D");
    std::string expected = threeProfiles(2);
    const std::string oldRecord = "0\r\nftp.twee.nl/www/sub\r\npiet\r\n\r\np.htm\r\nb\r\n\r\n";
    // The old record is spelled with flag "0" but carries "1" in the file. The search therefore
    // leaves out the first character, and the - 1 steps back so that the flag is replaced too.
    expected.replace(expected.find(oldRecord.substr(1)) - 1, oldRecord.size(),
                     "1\r\nftp.twee.nl/www/sub\r\npiet\r\n\r\np.htm\r\nb\r\nD\r\n");
    EXPECT_EQ(f.working(), expected);
    EXPECT_EQ(f.appData(), "appdata copy");
}

TEST(ProfileStore, FieldsPresentRewriteWithoutRecordsLeavesTheFile)
{
    // In turn: a header without records, a header with CR line ends and nothing after it, and no
    // header at all. In each of them no current record is found.
    for (const std::string& store :
         {std::string(kDefaultSettings), std::string("-vi\r[colors]\r2\r[profiles]"),
          std::string("-vi\r\n[colors]\r\n2\r\n")}) {
        SCOPED_TRACE(store);
        StoreFixture f;
        f.give(store);
        rewriteFieldsPresent(f.st, "C");
        EXPECT_EQ(f.working(), store);
        // The function returns before any rewrite begins, so no rewrite file may be left either.
        EXPECT_FALSE(fs::exists(settingsRewriteFile(f.st)));
    }
}

#ifndef _WIN32
// The value is usually the one stored: then the file is not written at all
// (a second name of the file keeps seeing the same file).
TEST(ProfileStore, FieldsPresentRewriteOnlyWhenTheValueChanges)
{
    StoreFixture f;
    f.give(threeProfiles(2));
    // The second name shows whether a rewrite took place: that puts another file under the
    // settings name, so its link count falls from 2 to 1. Record 2 already stores an empty value,
    // so writing "" changes nothing and "D" does.
    const fs::path twin = settingsFile(f.st).string() + ".twin";
    fs::create_hard_link(settingsFile(f.st), twin);
    rewriteFieldsPresent(f.st, "");
    EXPECT_EQ(fs::hard_link_count(settingsFile(f.st)), 2u);
    rewriteFieldsPresent(f.st, "D");
    EXPECT_EQ(fs::hard_link_count(settingsFile(f.st)), 1u);
    EXPECT_NE(f.working().find("p.htm\r\nb\r\nD\r\n"), std::string::npos);
    fs::remove(twin);
}
#endif

TEST(ProfileStore, EmptyStore)
{
    StoreFixture f;
    f.give(std::string(kDefaultSettings));
    // These values must still be there afterwards: a load that finds no record leaves the profile
    // and its number alone and keeps the outcome for a later load.
    f.st.profile.server = "blijft";
    f.st.profileNumber = 7;
    f.st.lastCycle.outcomeForStatusLine = CycleOutcome::FetchFailed;
    EXPECT_FALSE(f.start());
    EXPECT_EQ(f.st.profileLineCount, 1);
    EXPECT_EQ(f.st.profile.server, "blijft");
    EXPECT_EQ(f.st.profileNumber, 7);
    EXPECT_EQ(f.st.lastCycle.outcomeForStatusLine, CycleOutcome::FetchFailed);
    // Both calls still go through the rewrite, with no flag to set. With a count of 1
    // lastRecordLine works out -6, which its lower limit raises to 1.
    EXPECT_FALSE(selectNextProfile(f.st));
    EXPECT_FALSE(selectPreviousProfile(f.st));
    EXPECT_EQ(f.working(), std::string(kDefaultSettings));
}

// Stores the program did not write: nothing hangs, no record line is lost.
TEST(ProfileStore, ForeignStoresTable)
{
    const std::string megabyte(1 << 20, 'm');
    struct Case {
        std::string name;
        std::string store;
        std::string server;  // loaded as current
        // Zero means that nothing can be loaded, so the values are not checked.
        int number;
    } cases[] = {
        {"no record flagged 1: the first counts",
         kHeader + "0\r\nA\r\nu\r\n\r\np\r\na\r\n\r\n" + "0\r\nB\r\nu\r\n\r\np\r\na\r\n\r\n", "A",
         1},
        {"block of 10 lines", kHeader + "0\r\nA\r\nu\r\n\r\np\r\na\r\n\r\n1\r\nB\r\nu\r\n", "B", 2},
        {"no profiles header", "-vi\r\n[colors]\r\n1\r\n", "", 0},
        {"CR-only ends, no final end",
         "-vi\r[colors]\r1\r[profiles]\r0\rA\ru\r\rp\ra\r\r1\rB\ru\r\rp\ra\rC", "B", 2},
        {"flag neither 0 nor 1",
         kHeader + "x\r\nA\r\nu\r\n\r\np\r\na\r\n\r\n1\r\nB\r\nu\r\n\r\np\r\na\r\n\r\n", "B", 2},
        {"NUL, high bytes, megabyte value",
         kHeader + "1\r\n" + megabyte + std::string("\0\xE9", 2) + "\r\nu\r\n\r\np\r\na\r\n\r\n",
         megabyte + std::string("\0\xE9", 2), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreFixture f;
        f.give(c.store);
        f.start();
        if (c.number != 0) {
            // Compared inside EXPECT_TRUE, so a failure does not print the megabyte value.
            EXPECT_TRUE(f.st.profile.server == c.server);
            EXPECT_EQ(f.st.profileNumber, c.number);
        }
        // Browse, record what the page had and save: every line stays.
        selectNextProfile(f.st);
        selectPreviousProfile(f.st);
        rewriteFieldsPresent(f.st, "Q");
        // Server and page file are both set because a blank one would make the save refuse, as it
        // would after the store without a header, where nothing was loaded.
        f.st.profile.server = "nieuw";
        f.st.profile.pageFile = "nieuw.html";
        saveProfileAsNew(f.st, profileOnForm(f.st));
        // The old lines are all still there, in order, ahead of the new record.
        LineReader now(settingsFile(f.st));
        std::vector<std::string> kept;
        while (!now.atEnd())
            kept.push_back(now.readLine());
        std::vector<std::string> original;
        {
            writeWholeFile(f.root / "original", c.store);
            LineReader in(f.root / "original");
            while (!in.atEnd())
                original.push_back(in.readLine());
        }
        // More than seven lines may be added. The block of 10 lines has a second record of three,
        // which the save fills up with four empty lines, and a store without a header gets one.
        ASSERT_GE(kept.size(), original.size() + 7);
        // The new record is the last seven lines, so its flag is at size - 7 and its server at
        // size - 6.
        EXPECT_EQ(kept[kept.size() - 6], "nieuw");
        EXPECT_EQ(kept[kept.size() - 7], "1");
        std::size_t changed = 0;
        for (std::size_t i = 0; i < original.size(); ++i) {
            // A line may differ only if it was a bare "0" or "1", which a selection or save can
            // turn over, or if it now holds the "Q" written above.
            const bool flagMoved = original[i] == "1" || original[i] == "0";
            if (kept[i] != original[i] && !flagMoved && kept[i] != "Q")
                ++changed;
        }
        EXPECT_EQ(changed, 0u);
        f.start();
        // The search stops at the first "1" from the top, so finding the last record also shows
        // that no earlier one kept its flag.
        EXPECT_EQ(f.st.profile.server, "nieuw");
    }
}
