#include "control/main_loop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/app_state.h"
#include "test_support/headless_screen.h"
#include "test_support/test_folder.h"
#include "test_support/ftp_test_server.h"
#include "screen/text_screen.h"
#include "settings/password_codec.h"
#include "settings/settings_file.h"

namespace fs = std::filesystem;

namespace {

const std::string kOneProfile =
    "-Notepad.exe\r\n[colors]\r\n 1\r\n[profiles]\r\n1\r\nftp.een.nl\r\njan\r\n" +
    encodedPassword("abc") + "\r\nindex.html\r\na\r\n\r\n";

struct MainLoopTest : HeadlessScreenTest {
    void SetUp() override
    {
        st.appDataFolder = temp / "appdata";
        fs::create_directory(st.appDataFolder);
        st.colorScheme = 1;
        writeWholeFile(settingsFile(st), kOneProfile);
    }

    void queue(std::initializer_list<std::string> keys)
    {
        for (const std::string& key : keys)
            screen.queueKey(key);
    }
};

}  // namespace

TEST_F(MainLoopTest, EscapeOnTheFormEnds)
{
    // Without profiles nothing is written into the message area: what an
    // earlier screen left there is blanked before the first form.
    writeWholeFile(settingsFile(st), "-Notepad.exe\r\n[colors]\r\n 1\r\n[profiles]\r\n");
    screen.moveCursor(11, 25);
    screen.write("stale message");
    queue({Key::Escape});
    runWindowMode(st);  // returns: the program ends
    EXPECT_EQ(st.theme.formBack, 0xECEDA0u);
    EXPECT_EQ(screen.backgroundAt(1, 1), 0xECEDA0u);
    for (int column = 25; column <= 68; ++column) {
        EXPECT_EQ(screen.charAt(11, column), ' ') << column;
        EXPECT_EQ(screen.backgroundAt(11, column), 0xECEDA0u) << column;
    }
}

TEST_F(MainLoopTest, TheCloseButtonEnds)
{
    queue({Key::Close, "x"});
    runWindowMode(st);
    EXPECT_EQ(screen.pollKey(), "x");
}

TEST_F(MainLoopTest, AFormRebuildRunsTheFormOnceMore)
{
    // A deletion that leaves no profile asks for one fresh form; whatever
    // that form returns counts, even when it asked for a rebuild itself.
    // The last key of each row is left over.
    const std::string empty = "-Notepad.exe\r\n[colors]\r\n 1\r\n[profiles]\r\n";
    const struct {
        const char* name;
        std::string settings;
        std::initializer_list<std::string> keys;
    } cases[] = {
        {"the last profile deleted, then Delete and Escape on the fresh form",
         kOneProfile,
         {Key::Delete, "j", Key::Delete, Key::Escape, "x"}},
        {"the last profile deleted, then Escape on the fresh form",
         kOneProfile,
         {Key::Delete, "j", Key::Escape, "x"}},
        {"Delete on an empty store, Escape, then Escape on the fresh form",
         empty,
         {Key::Delete, Key::Escape, Key::Escape, "x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeWholeFile(settingsFile(st), c.settings);
        queue(c.keys);
        runWindowMode(st);
        EXPECT_EQ(screen.pollKey(), "x");
        EXPECT_EQ(screen.pollKey(), "");
        EXPECT_EQ(readWholeFile(settingsFile(st)), empty);
    }
}

TEST_F(MainLoopTest, HomeRunsOneCycleThenTheFormComesBack)
{
    // Nothing listens on port 1: the fetch fails at once, and its message
    // stays in view on the form that follows.
    writeWholeFile(settingsFile(st),
                   "-Notepad.exe\r\n[colors]\r\n 1\r\n[profiles]\r\n1\r\n127.0.0.1:1\r\njan\r\n" +
                       encodedPassword("abc") + "\r\nindex.html\r\na\r\n\r\n");
    const std::initializer_list<std::string> sequences[] = {
        {Key::Home, Key::Escape},
        {Key::Insert, Key::Home, Key::Escape},  // the whole page
        {Key::Insert, Key::Home, Key::Home, Key::Escape},
    };
    for (const auto& keys : sequences) {
        screen.moveCursor(11, 25);
        screen.write(std::string(44, '-'));
        queue(keys);
        runWindowMode(st);
        EXPECT_EQ(screen.pollKey(), "");
        std::string message;
        for (int column = 25; column <= 68; ++column)
            message += static_cast<char>(screen.charAt(11, column));
        EXPECT_EQ(message, "             Ophalen mislukt                ");
    }
}

TEST_F(MainLoopTest, TheCycleMessageStaysWhenTheFormComesBack)
{
    // The form loads the profile again after the cycle; its status line
    // must not replace what the cycle said.
    TestFolder served;
    TestFolder work;
    FtpTestServer server(served.path(), work.path());
    ASSERT_TRUE(server.running());
    const std::string complete = "<p>\r\n<!-- 8746575538A1 -->\r\nx\r\n<!-- 8746575538A2 -->\r\n";
    const struct {
        const char* name;
        std::string page;
        std::string editor;
        std::initializer_list<std::string> keys;
        std::string message;
    } cases[] = {
        {"a field without its end marker",
         "<p>\r\n<!-- 8746575538A1 -->\r\nx\r\n",
         "true",
         {Key::Home, Key::Escape},
         "     Einde van het veld niet gevonden       "},
        {"no editor, one field",
         complete,
         "kladblok",
         {Key::Home, Key::Escape},
         "   De teksteditor kan niet worden gestart   "},
        {"no editor, the whole page",
         complete,
         "kladblok",
         {Key::Insert, Key::Home, Key::Escape},
         "   De teksteditor kan niet worden gestart   "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeWholeFile(served / "pagina.html", c.page);
        writeWholeFile(settingsFile(st), "-Notepad.exe\r\n[colors]\r\n 1\r\n[profiles]\r\n1\r\n" +
                                             server.address() + "\r\njan\r\n" +
                                             encodedPassword("geheim") +
                                             "\r\npagina.html\r\na\r\nA\r\n");
        st.editorCommand = c.editor;
        queue(c.keys);
        runWindowMode(st);
        std::string message;
        for (int column = 25; column <= 68; ++column)
            message += static_cast<char>(screen.charAt(11, column));
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(server.commands().find("STOR"), std::string::npos);
    }
}
