/*
 * Drives the whole profile form through a headless screen. A test queues keys, calls runForm,
 * which works through them until one ends the form, and then checks the screen cells, the returned
 * command and the records in the settings file. The keys must be queued before the call, because
 * runForm waits until a key ends it; only the editor chooser test feeds keys from a second thread.
 * The screen, the settings file and st live on between calls within one test, so tests that loop
 * either rewrite the file or rely on nothing having been saved.
 */
#include "dialogs/form_keys.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/app_state.h"
#include "core/form_layout.h"
#include "core/messages.h"
#include "test_support/headless_screen.h"
#include "test_support/test_folder.h"
#include "screen/color_schemes.h"
#include "screen/text_screen.h"
#include "settings/password_codec.h"
#include "settings/settings_file.h"

namespace fs = std::filesystem;

namespace {

// Ends with the [profiles] line, so records can be appended straight after it and records() can
// find where they begin.
const std::string kHeader = "-Notepad.exe\r\n[colors]\r\n 1\r\n[profiles]\r\n";

// Builds one stored profile as seven lines, each closed by CR LF. The flag is 1 for the current
// profile and 0 for the others; the seventh line is left empty.
std::string record(const std::string& flag, const std::string& server, const std::string& user,
                   const std::string& password, const std::string& page, const std::string& field)
{
    std::string bytes;
    for (const std::string& line :
         {flag, server, user, encodedPassword(password), page, field, std::string()})
        bytes += line + "\r\n";
    return bytes;
}

const std::string kOneProfile =
    kHeader + record("1", "ftp.een.nl", "jan", "abc", "index.html", "a");

// The records of a settings file, seven lines each, split at CR LF.
std::vector<std::vector<std::string>> records(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t from = bytes.find("[profiles]\r\n");
    if (from == std::string::npos)
        return {};
    // Skips the heading itself: ten characters of [profiles] plus CR LF make 12.
    from += 12;
    while (from < bytes.size()) {
        // Each line, the last one included, must end in CR LF, because the next line is taken to
        // start two characters past the one found.
        const std::size_t end = bytes.find("\r\n", from);
        lines.push_back(bytes.substr(from, end - from));
        from = end + 2;
    }
    std::vector<std::vector<std::string>> result;
    // Only full groups of seven count: 14 lines give two records, and 15 still give two, the odd
    // line being dropped.
    for (std::size_t i = 0; i + 7 <= lines.size(); i += 7)
        result.emplace_back(lines.begin() + i, lines.begin() + i + 7);
    return result;
}

// Starts each test with scheme 1, empty folders and one stored profile. GoogleTest builds a new
// fixture for each test, so freshFormWanted is false again at every start.
struct FormKeysTest : HeadlessScreenTest {
    bool freshFormWanted = false;

    void SetUp() override
    {
        st.appDataFolder = temp / "appdata";
        st.startFolder = (temp / "start").string();
        fs::create_directory(st.appDataFolder);
        fs::create_directory(temp / "start");
        st.colorScheme = 1;
        applyColorScheme(st);
        // The path is worked out from st, so the folders are set before this write.
        writeWholeFile(settingsFile(st), kOneProfile);
    }

    void queue(const std::vector<std::string>& keys)
    {
        // Keys wait on the screen until something polls them; what one runForm leaves over would
        // go to the next one.
        for (const std::string& key : keys)
            screen.queueKey(key);
    }
    void type(const std::string& text)
    {
        for (char ch : text)
            screen.queueKey(std::string(1, ch));
    }
    std::vector<std::vector<std::string>> saved()
    {
        // Reads the file anew at each call, so the result shows what was really written and not
        // what st holds in memory.
        return records(readWholeFile(settingsFile(st)));
    }
    std::string cells(int row, int column, int width)
    {
        std::string text;
        for (int c = column; c < column + width; ++c)
            text += static_cast<char>(screen.charAt(row, c));
        return text;
    }
};

}  // namespace

TEST_F(FormKeysTest, StartsWithTheCurrentProfileInTheServerBox)
{
    type("x");  // goes to the server box
    queue({Key::Escape});
    EXPECT_EQ(runForm(st, freshFormWanted), FormCommand::Quit);
    EXPECT_EQ(cells(5, 21, 3), "jan");
    // Eight stars stand for the three-character password abc, so the mask does not give its length
    // away; the ninth cell is blank.
    EXPECT_EQ(cells(7, 21, 9), "******** ");
    // The first character typed into an untouched box empties it, so the blank after x shows that
    // the rest of ftp.een.nl is gone.
    EXPECT_EQ(cells(3, 21, 2), "x ");
    EXPECT_EQ(cells(14, 5, 3), "Een");
}

TEST_F(FormKeysTest, UpFromTheServerBoxGoesToTheFieldLetter)
{
    // The boxes form a ring: Up from row 3 lands on the field letter in row 11.
    queue({Key::Up});
    type("q");
    queue({Key::Escape});
    runForm(st, freshFormWanted);
    // The letter typed there is the saved profile's field letter.
    const auto all = saved();
    // ASSERT and not EXPECT, because the lines below index the second record and must not run when
    // it is missing.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1][0], "1");
    EXPECT_EQ(all[1][5], "q");
    EXPECT_EQ(all[1][1], "ftp.een.nl");
}

TEST_F(FormKeysTest, MovingBetweenBoxes)
{
    // The boxes stand in rows 3, 5, 7, 9 and 11, and each case starts again in row 3. Two Ups
    // therefore go 3, 11, 9, and four Downs go 3, 5, 7, 9, 11.
    struct Case {
        const char* name;
        std::vector<std::string> keys;  // then Escape
        int row;
    } cases[] = {
        {"Down", {Key::Down}, 5},
        {"Tab", {Key::Tab}, 5},
        {"Enter", {Key::Enter, Key::Enter}, 7},
        {"Up wraps", {Key::Up, Key::Up}, 9},
        {"Down wraps from the field letter", {Key::Up, Key::Down}, 3},
        {"Down four times", {Key::Down, Key::Down, Key::Down, Key::Down}, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        queue(c.keys);
        queue({Key::Escape});
        runForm(st, freshFormWanted);
        EXPECT_EQ(screen.cursorRow(), c.row);
        EXPECT_EQ(saved().size(), 1u) << "moving saves nothing";
    }
}

TEST_F(FormKeysTest, EnterOnTheFieldLetterSavesAndReturnsToTheServerBox)
{
    // Enter in the last box saves even though nothing was typed, which is where the second record
    // comes from.
    queue({Key::Up, Key::Enter});
    type("z");  // lands in the server box
    queue({Key::Escape});
    runForm(st, freshFormWanted);
    EXPECT_EQ(screen.cursorRow(), 3);
    const auto all = saved();
    // Enter saved the profile as it was; Escape after typing saved again,
    // with the server box's value taken over.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1][1], "ftp.een.nl");
    // Only one record may carry the current flag: the second save must clear it on the profile
    // that the first save had made current.
    EXPECT_EQ(all[1][0], "0");
    EXPECT_EQ(all[2][0], "1");
    EXPECT_EQ(all[2][1], "z");
    // A save has to leave the copy in the application data folder byte for byte equal to the
    // working file.
    EXPECT_EQ(readWholeFile(appDataSettingsFile(st)), readWholeFile(settingsFile(st)));
}

TEST_F(FormKeysTest, EscapeAfterTypingSavesWithTheLastBoxsText)
{
    type("ftp.nieuw.nl");
    queue({Key::Enter});
    queue({Key::Right});  // not untouched: the old value stays in the box
    // Right has moved the cursor to the second cell and ended the untouched state, so x overtypes
    // only the a: jan becomes jxn.
    type("x");
    queue({Key::Escape});
    runForm(st, freshFormWanted);
    const auto all = saved();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1][1], "ftp.nieuw.nl");
    EXPECT_EQ(all[1][2], "jxn");
    // The password box was not visited, yet the new record must still carry the old password.
    EXPECT_EQ(decodedPassword(all[1][3]), "abc");
    // Saving clears the edited mark; otherwise the same edit could be stored again.
    EXPECT_EQ(st.profileEdited, 0);
}

// Whatever key leaves the form, the box being edited counts as on Enter: the
// profile saved holds what the box shows, never the box emptied.
TEST_F(FormKeysTest, TheBoxBeingEditedIsTakenOverByEveryWayOut)
{
    const std::vector<std::string> ways[] = {
        {Key::Home}, {Key::Escape}, {Key::Close}, {Key::Insert, Key::Home}, {Key::CtrlZ}};
    for (const std::vector<std::string>& way : ways) {
        // Each way out adds a record, so the file goes back to one profile before the next round.
        writeWholeFile(settingsFile(st), kOneProfile);
        // Three Downs lead from the server box to the page box in row 9.
        queue({Key::Down, Key::Down, Key::Down});
        type("nieuw.html");
        queue(way);
        runForm(st, freshFormWanted);
        const auto all = saved();
        ASSERT_EQ(all.size(), 2u) << way.back();
        EXPECT_EQ(all[1][1], "ftp.een.nl");
        EXPECT_EQ(all[1][4], "nieuw.html") << way.back();
        EXPECT_EQ(all[1][5], "a");
    }
}

// The keypad's minus, pressed by accident, does not replace a box the
// person did not start on; in a box being edited it types a minus.
TEST_F(FormKeysTest, AStrayKeypadMinusReplacesNothing)
{
    // In the server box, the password box and the field-letter box; then Home.
    queue({Key::KeypadMinus, Key::Down, Key::Down, Key::KeypadMinus, Key::Up, Key::Up, Key::Up,
           Key::KeypadMinus, Key::Home});
    // All three presses are ignored for their own reason: the server box is untouched, the
    // password box shows its mask, and the field-letter box refuses this key. The three Ups go
    // from row 7 through 5 and 3 to 11.
    EXPECT_EQ(runForm(st, freshFormWanted), FormCommand::Fetch);
    EXPECT_EQ(saved().size(), 1u);
    EXPECT_EQ(cells(3, 21, 11), "ftp.een.nl ");
    // Right counts as starting on the box, so the minus now overtypes the t in the second cell.
    queue({Key::Right, Key::KeypadMinus, Key::Escape});
    runForm(st, freshFormWanted);
    const auto all = saved();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1][1], "f-p.een.nl");
}

// A profile without a server or a page file can fetch nothing: it is never
// stored, Home does not leave the form with it, and the form says so.
TEST_F(FormKeysTest, AProfileWithoutServerOrPageIsNeverStored)
{
    // Escape alone, Home that is refused and then Escape, and Enter through the boxes. From the
    // server box the fifth Enter falls on the field letter, where Enter would otherwise save.
    const std::vector<std::string> ways[] = {
        {Key::Escape},
        {Key::Home, Key::Escape},
        {Key::Enter, Key::Enter, Key::Enter, Key::Enter, Key::Enter, Key::Escape}};
    // The numbers are Downs from the server box: 0 stays there, 3 reaches the page box.
    for (int box : {0, 3}) {
        for (const std::vector<std::string>& way : ways) {
            for (int down = 0; down < box; ++down)
                queue({Key::Down});
            // One blank replaces the whole untouched value, and a value of blanks alone counts as
            // none.
            type(" ");
            queue(way);
            // Quit comes from the Escape that closes each way; a Home that left the form would
            // give Fetch instead.
            EXPECT_EQ(runForm(st, freshFormWanted), FormCommand::Quit);
            EXPECT_EQ(saved().size(), 1u) << box << " " << way.size();
            EXPECT_EQ(cells(kMessageRow, kMessageColumn, 44), kMessageProfileIncomplete);
        }
    }
}

TEST_F(FormKeysTest, LeavingWithoutTypingSavesNothing)
{
    // Right and Left end the untouched state but do not set typed, so moving inside a box is no
    // edit.
    for (const std::string& leave : {Key::Escape, Key::Close, Key::Home}) {
        queue({Key::Down, Key::Right, Key::Left, leave});
        runForm(st, freshFormWanted);
        EXPECT_EQ(saved().size(), 1u);
    }
}

TEST_F(FormKeysTest, ANewProfileTypedInFull)
{
    type("ftp.nieuw.nl/www");
    queue({Key::Enter});
    type("piet");
    queue({Key::Enter});
    type("geheim");
    queue({Key::Enter});
    type("pagina.html");
    queue({Key::Enter});
    type("c");
    // Enter on the field letter already saves; the Escape after it must not store the same profile
    // twice.
    queue({Key::Enter, Key::Escape});
    runForm(st, freshFormWanted);
    const auto all = saved();
    ASSERT_EQ(all.size(), 2u);
    const std::vector<std::string> expected = {
        "1", "ftp.nieuw.nl/www", "piet", encodedPassword("geheim"), "pagina.html", "c", ""};
    EXPECT_EQ(all[1], expected);
    // The form shows the number of the current profile here, now the second.
    EXPECT_EQ(cells(3, 5, 4), "2   ");
}

TEST_F(FormKeysTest, EachCommandEndsTheForm)
{
    struct Case {
        std::vector<std::string> keys;
        FormCommand command;
    } cases[] = {
        {{Key::Home}, FormCommand::Fetch},
        {{Key::Down, Key::Insert, Key::Home}, FormCommand::FetchWholePage},
        {{Key::Insert, Key::Delete}, FormCommand::Restore},
        {{Key::Escape}, FormCommand::Quit},
        {{Key::Close}, FormCommand::Quit},
        // Insert with a key that is no command of its own: that key alone.
        {{Key::Insert, Key::Escape}, FormCommand::Quit},
    };
    for (const Case& c : cases) {
        queue(c.keys);
        // An extra key behind the command shows that the form stops at the right moment: it must
        // still be waiting afterwards. Polling it also empties the queue for the next case.
        queue({"x"});
        EXPECT_EQ(runForm(st, freshFormWanted), c.command);
        EXPECT_EQ(screen.pollKey(), "x");
        EXPECT_FALSE(freshFormWanted);
    }
}

TEST_F(FormKeysTest, TypingThenHomeSavesBeforeTheCycle)
{
    queue({Key::Down});
    type("kees");
    // Enter moves on to the password box, so Home is pressed in another box than the one edited;
    // the edit must be saved all the same.
    queue({Key::Enter, Key::Home});
    EXPECT_EQ(runForm(st, freshFormWanted), FormCommand::Fetch);
    const auto all = saved();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1][2], "kees");
}

TEST_F(FormKeysTest, BrowsingProfilesGoesOnInTheServerBox)
{
    writeWholeFile(settingsFile(st), kHeader + record("1", "een", "u1", "", "p1", "a") +
                                         record("0", "twee", "u2", "", "p2", "b") +
                                         record("0", "drie", "u3", "", "p3", "c"));
    // Starts from the password box, so that ending in row 3 shows the cursor was moved back.
    queue({Key::Down, Key::Down, Key::PageDown});
    queue({Key::Escape});
    runForm(st, freshFormWanted);
    EXPECT_EQ(st.profile.server, "twee");
    EXPECT_EQ(screen.cursorRow(), 3);

    // From twee the first PageUp goes to een and the second wraps round to the last profile, drie.
    queue({Key::PageUp, Key::PageUp});
    queue({Key::Escape});
    runForm(st, freshFormWanted);
    EXPECT_EQ(st.profile.server, "drie");
    EXPECT_EQ(saved().size(), 3u);
}

TEST_F(FormKeysTest, LoginNotice)
{
    const std::string notice = "           Inloggen mislukt                 ";
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "login refused" : "login accepted");
        st.lastCycle.loginRefused = refused;
        queue({Key::Escape});
        runForm(st, freshFormWanted);
        // Comparing with refused checks both rounds: the notice must be there after a refusal and
        // absent otherwise.
        EXPECT_EQ(cells(11, 25, 44) == notice, refused);
        if (refused) {
            EXPECT_EQ(screen.foregroundAt(11, 30), st.theme.fieldText);
            EXPECT_EQ(screen.backgroundAt(11, 30), st.theme.formBack);
        }
    }
}

TEST_F(FormKeysTest, TheLastOutcomeStaysInViewOverTheStatusLine)
{
    // Field letter a together with the B on the record's seventh line is expected to read as a and
    // b here.
    const std::string status = "       Aanwezige velden: a en b             ";
    // The stored profile has fields present, so the load writes its own status line.
    writeWholeFile(settingsFile(st),
                   kHeader + "1\r\nftp.een.nl\r\njan\r\n\r\nindex.html\r\na\r\nB\r\n");
    for (const std::string outcome : {"", "        Opslaan op de server mislukt        ",
                                      "Pagina is intussen gewijzigd, niet verstuurd"}) {
        SCOPED_TRACE(outcome);
        st.lastCycle.outcomeMessage = outcome;
        queue({Key::Escape});
        runForm(st, freshFormWanted);
        // An empty outcome leaves the status line standing; any other text must end up on top of
        // it.
        EXPECT_EQ(cells(11, 25, 44), outcome.empty() ? status : outcome);
    }
}

TEST_F(FormKeysTest, AfterEveryDialogTheNextKeyGoesToTheServerBox)
{
    struct Case {
        const char* name;
        std::vector<std::string> keys;  // open the dialog and leave it
    } cases[] = {
        {"help", {Key::F1, Key::Escape}},
        {"colour switch", {Key::F2}},
        {"editor chooser", {Key::End, Key::Escape}},
        {"technical help", {Key::Insert, Key::F1, "x"}},
        {"technical help by Ctrl+T", {Key::CtrlT, "x"}},
        {"deletion answered no", {Key::Delete, "n"}},
        {"next profile", {Key::PageDown}},
        {"previous profile", {Key::PageUp}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeWholeFile(settingsFile(st), kOneProfile);
        // Without these moves the cursor would be in the server box already, and a dialog that
        // failed to send it back would go unnoticed.
        queue({Key::Down, Key::Down});  // start in the password box
        queue(c.keys);
        type("q");
        queue({Key::Enter, Key::Escape});
        runForm(st, freshFormWanted);
        const auto all = saved();
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[1][1], "q");
        EXPECT_EQ(all[1][2], "jan");
        // An empty poll means the dialog and the form used up exactly the keys meant for them.
        EXPECT_EQ(screen.pollKey(), "");
    }
    // Only the F2 case switches the scheme, once, from 1 to 2.
    EXPECT_EQ(st.colorScheme, 2);
}

TEST_F(FormKeysTest, DeletingTheLastProfileAsksForAFreshForm)
{
    // The letter j confirms the deletion, as n declines it in the test above.
    queue({Key::Delete, "j"});
    EXPECT_EQ(runForm(st, freshFormWanted), FormCommand::Quit);
    EXPECT_TRUE(freshFormWanted);
    EXPECT_EQ(saved().size(), 0u);
}

TEST_F(FormKeysTest, AltF4InTheEditorChooserEndsOnlyTheChooser)
{
    // Alt+F4 held while the chooser is open, with and without the close
    // request a window manager queues for the same press. The form must go
    // on: Home after the release is what it returns.
    for (const bool closeRequestQueued : {false, true}) {
        SCOPED_TRACE(closeRequestQueued ? "with a close request" : "keys held only");
        queue({Key::End});
        // runForm blocks this thread, so a second one plays the person at the keyboard while the
        // chooser is open.
        std::thread user([&] {
            // The limit keeps the wait from lasting for ever; after it the thread still goes on to
            // queue Home, which can end the form.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            // The chooser is open once its caret stands in row 20.
            while (screen.backgroundAt(20, 13) != st.theme.caretBack &&
                   std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            screen.setKeyDown(kScanAlt, true);
            screen.setKeyDown(kScanF4, true);
            if (closeRequestQueued)
                queue({Key::Close});
            // Holds the keys over many polls, since the key reader reports a close at each look
            // while both are down.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            // The release must come before Home: with Alt and F4 still down, the field editor's
            // reader would turn Home into a close.
            screen.setKeyDown(kScanF4, false);
            screen.setKeyDown(kScanAlt, false);
            queue({Key::Home});
        });
        EXPECT_EQ(runForm(st, freshFormWanted), FormCommand::Fetch);
        // The thread uses locals of this test by reference, so it must have finished before they
        // go; joining also makes sure all its keys are queued before the check below.
        user.join();
        EXPECT_EQ(screen.pollKey(), "");
    }
}

TEST_F(FormKeysTest, TheHelpScreensEndOnTheFormWithTheCurrentProfile)
{
    // The vector type is spelled out because nested braces alone give the loop no type to deduce.
    for (const std::vector<std::string>& keys :
         {std::vector<std::string>{Key::F1, Key::Escape},
          std::vector<std::string>{Key::Insert, Key::F1, "x"}}) {
        queue(keys);
        queue({Key::Escape});
        runForm(st, freshFormWanted);
        // The trailing blank shows that nothing of the help page is left behind the server name.
        EXPECT_EQ(cells(3, 21, 11), "ftp.een.nl ");
        EXPECT_EQ(cells(5, 21, 3), "jan");
        EXPECT_EQ(cells(3, 5, 4), "1   ");
        EXPECT_EQ(screen.cursorRow(), 3);
    }
}
