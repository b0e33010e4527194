/*
 * Drives the whole-page cycle from fetch to upload against an FTP test server on a local folder,
 * with a small Python script in the editor's place. A test puts a page in the server's folder,
 * sets the server's address in the settings and calls cycle(), which builds its request and
 * environment from the settings as they stand at that moment. The result is read from the bytes
 * left in the server's folder, the server's command log, where STOR marks an upload, the cycle's
 * report and the screen's message area.
 */
#include "cycle/whole_page_cycle.h"

#include <gtest/gtest.h>

#include "cycle/cycle.h"
#include "test_support/cycle_environments.h"
#include "cycle/outcome.h"
#include "test_support/screen_progress.h"
#include "platform/folders.h"
#include "test_support/ftp_test_server.h"
#include "test_support/headless_screen.h"
#include "test_support/test_folder.h"

namespace {

// The search resumes one character after a hit, so overlapping hits count too: "aa" is found twice
// in "aaa". `part` must not be empty, for an empty one matches at each position.
std::size_t countOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

}  // namespace

// GoogleTest makes a new fixture for each test, so a password, page name or editor changed in one
// test does not reach the next.
class WholePageCycleTest : public HeadlessScreenTest {
  protected:
    void SetUp() override
    {
        st.appDataFolder = appData.path();
        st.profile.userName = "jan";
        st.profile.password = "geheim";
        st.profile.pageFile = "pagina.html";
        // The "editor" puts tags around two lines of the page.
        const auto editor = tools / "tag editor.sh";
        // The script gets the page copy's path as its argument and saves in place. It matches
        // "een" and "twee" only when CR LF follows, so a page with bare LF line ends passes
        // through it without tags.
        writeWholeFile(editor, "#!/usr/bin/python3\nimport sys\n"
                               "page = open(sys.argv[1], 'rb').read()\n"
                               "for word in (b'een', b'twee'):\n"
                               "    page = page.replace(word + b'\\r\\n',\n"
                               "        b'<wexel>\\r\\n' + word + b'\\r\\n</wexel>\\r\\n')\n"
                               "open(sys.argv[1], 'wb').write(page)\n");
        // The script is started as a program through its "#!" line, which needs the execute
        // permission.
        std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
        st.editorCommand = editor.string();
    }
    // The page of the fixture's server, edited whole.
    void cycle()
    {
        MessageAreaProgress progress(st);
        ProgramEnvironment program(st.tempFolder, st.appDataFolder, st.editorCommand);
        CycleRequest request;
        request.profile = st.profile;
        request.mode = CycleMode::WholePage;
        report = runCycle(request, program.environment, progress);
    }
    // Holds the last cycle only: a test that runs several must check it before calling cycle()
    // again.
    CycleReport report;
    TestFolder appData;
    TestFolder tools;
    // The folder the server serves: root / "pagina.html" is the live page.
    TestFolder root;
    TestFolder work;
};

// Each tag line becomes a marker line and the CR LF ends survive: "<wexel>" before "een" turns
// into the marker ending in A1, "</wexel>" after it into A2. The second pair takes the next
// letter, B.
TEST_F(WholePageCycleTest, TwoTagPairsBecomeFieldsAAndB)
{
    writeWholeFile(root / "pagina.html", "<p>\r\neen\r\ntwee\r\n</p>\r\n");
    FtpTestServer server(root.path(), work.path());
    ASSERT_TRUE(server.running());
    st.profile.server = server.address();

    cycle();
    EXPECT_EQ(readWholeFile(root / "pagina.html"),
              "<p>\r\n<!-- 8746575538A1 -->\r\neen\r\n<!-- 8746575538A2 -->\r\n"
              "<!-- 8746575538B1 -->\r\ntwee\r\n<!-- 8746575538B2 -->\r\n</p>\r\n");
}

// Two ways to end a fetch without a page, a refused login and a missing file, each with its own
// message.
TEST_F(WholePageCycleTest, NoPageAfterTheFetchMeansNoUpload)
{
    writeWholeFile(root / "pagina.html", "<p>\neen\n</p>\n");
    FtpTestServer server(root.path(), work.path());
    ASSERT_TRUE(server.running());
    st.profile.server = server.address();

    st.profile.password = "fout";
    cycle();
    EXPECT_EQ(report.fetched, FtpOutcome::LoginRefused);
    EXPECT_EQ(report.outcome, CycleOutcome::LoginFailed);
    EXPECT_EQ(messageArea(screen), "           Inloggen mislukt                 ");

    // The right password again, so that the second failure comes from the missing file and not
    // from the login.
    st.profile.password = "geheim";
    st.profile.pageFile = "weg.html";
    cycle();
    EXPECT_EQ(messageArea(screen), "          Bestand niet gevonden             ");

    // One server handled both cycles, so this single look at its log covers both.
    EXPECT_EQ(server.commands().find("STOR"), std::string::npos);
    EXPECT_EQ(readWholeFile(root / "pagina.html"), "<p>\neen\n</p>\n");
}

TEST_F(WholePageCycleTest, PageChangedMeanwhileIsNeverOverwritten)
{
    writeWholeFile(root / "pagina.html", "<p>\r\neen\r\ntwee\r\n</p>\r\n");
    FtpTestServer server(root.path(), work.path());
    ASSERT_TRUE(server.running());
    st.profile.server = server.address();
    // This editor also changes the page on the server, as the web builder
    // would meanwhile.
    const auto editor = tools / "builder editor.sh";
    // The first write adds a field to the local page copy, the second a footer to the live page.
    // Both happen after the fetch and before the upload, the moment at which the check must notice
    // the difference.
    writeWholeFile(editor, "#!/usr/bin/python3\nimport sys\n"
                           "open(sys.argv[1], 'ab').write(b'<wexel>x</wexel>\\r\\n')\n"
                           "open('" +
                               (root / "pagina.html").string() +
                               "', 'ab')"
                               ".write(b'<footer/>\\r\\n')\n");
    std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
    st.editorCommand = editor.string();

    cycle();
    EXPECT_EQ(report.outcome, CycleOutcome::PageChanged);
    EXPECT_EQ(readWholeFile(root / "pagina.html"), "<p>\r\neen\r\ntwee\r\n</p>\r\n<footer/>\r\n");
    // The refusal comes before anything is sent, so the log holds no upload at all, not even one
    // undone later.
    EXPECT_EQ(server.commands().find("STOR"), std::string::npos);
    // The edited page is kept where failed uploads are kept.
    const auto kept =
        std::filesystem::directory_iterator(ownFilesFolder(appData.path()) / "bewaard");
    // Stops the test here when nothing was kept, because the end iterator may not be dereferenced
    // below.
    ASSERT_NE(kept, std::filesystem::directory_iterator());
    // The kept page is the one that would have gone up: tags already made markers, each on a line
    // of its own, and without the footer that only the server's page has.
    EXPECT_EQ(readWholeFile(kept->path()),
              "<p>\r\neen\r\ntwee\r\n</p>\r\n<!-- 8746575538A1 -->\r\nx\r\n"
              "<!-- 8746575538A2 -->\r\n");
}

TEST_F(WholePageCycleTest, OnlyAPageThatChangedGoesUp)
{
    // Each row: the page on the server, what the editor does to it, what the
    // server holds afterwards and the outcome. An empty page is a page: it
    // opens in the editor; an empty result never replaces the live page.
    const auto editor = [&](const std::string& name, const std::string& body) {
        const auto path = tools / name;
        writeWholeFile(path, "#!/usr/bin/python3\nimport sys\npath = sys.argv[1]\n" + body);
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path.string();
    };
    // Saved as it was: an editor that leaves the file alone and ends at once
    // is asked about instead.
    const std::string untouched = editor("niets.py", "import os\nos.utime(path)\n");
    const std::string filling =
        editor("vul.py", "open(path, 'ab').write(b'<wexel>nieuw</wexel>\\n')\n");
    // Opening for writing cuts the file to zero bytes. This counts as an edit, and only the later
    // check for an empty result stops the upload.
    const std::string emptying = editor("leeg.py", "open(path, 'wb').close()\n");
    const struct {
        const char* name;
        std::string page;
        std::string editor;
        std::string after;
        CycleOutcome outcome;
    } cases[] = {
        {"a page closed unchanged", "<p>\r\neen\r\n</p>\r\n", untouched, "<p>\r\neen\r\n</p>\r\n",
         CycleOutcome::Unchanged},
        {"an empty page filled in", "", filling,
         "<!-- 8746575538A1 -->\nnieuw\n<!-- 8746575538A2 -->\n", CycleOutcome::Uploaded},
        {"an empty page left empty", "", untouched, "", CycleOutcome::Unchanged},
        {"a page emptied", "<p>een</p>\n", emptying, "<p>een</p>\n", CycleOutcome::Unchanged},
    };
    FtpTestServer server(root.path(), work.path());
    ASSERT_TRUE(server.running());
    st.profile.server = server.address();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeWholeFile(root / "pagina.html", c.page);
        st.editorCommand = c.editor;
        // Wipes the 44 characters of the message area first. Successive rows can end in the same
        // message, and one left by the row before would otherwise pass for this row's.
        screen.moveCursor(11, 25);
        screen.write(std::string(44, '-'));
        // The log runs on through all rows, so a row's uploads are the difference between the
        // counts before and after its cycle.
        const std::size_t storesBefore = countOf(server.commands(), "STOR");
        cycle();
        EXPECT_EQ(readWholeFile(root / "pagina.html"), c.after);
        EXPECT_EQ(report.outcome, c.outcome);
        EXPECT_EQ(countOf(server.commands(), "STOR") - storesBefore,
                  c.outcome == CycleOutcome::Uploaded ? 1u : 0u);
        EXPECT_EQ(messageArea(screen), outcomeMessage(c.outcome));
        // wexel.005 is the page fetched again before an upload; it may not stay behind, whether or
        // not the row uploaded.
        EXPECT_FALSE(std::filesystem::exists(temp / "wexel.005"));
    }
}

TEST_F(WholePageCycleTest, AnEditorThatCannotStartIsReportedAndNothingGoesUp)
{
    writeWholeFile(root / "pagina.html", "<p>\r\neen\r\n</p>\r\n");
    FtpTestServer server(root.path(), work.path());
    ASSERT_TRUE(server.running());
    st.profile.server = server.address();
    // A bare command name and a full path to a file that was not made: both must end as a failed
    // start, with the page left unsent.
    for (const std::string& editor : {std::string("kladblok"), (tools / "bestaat niet").string()}) {
        SCOPED_TRACE(editor);
        st.editorCommand = editor;
        cycle();
        EXPECT_EQ(messageArea(screen), "   De teksteditor kan niet worden gestart   ");
        EXPECT_EQ(report.outcome, CycleOutcome::EditorFailed);
        EXPECT_EQ(server.commands().find("STOR"), std::string::npos);
    }
}

TEST_F(WholePageCycleTest, ThePageGoesBackInItsOwnEncoding)
{
    // The editor reads UTF-8 strictly (it stops without saving otherwise),
    // adds a field with "ł é" unless told to keep the text, and saves in
    // the encoding of the row.
    const auto editor = [&](const std::string& name, const std::string& save, bool add) {
        const auto path = tools / name;
        // Python's "utf-8-sig" reads with or without a byte-order mark and drops it. Bytes that
        // are not UTF-8 raise an error before the file is opened for writing. The doubled
        // backslashes leave the escapes for Python to resolve, so the script itself stays plain
        // ASCII.
        writeWholeFile(path,
                       "#!/usr/bin/python3\nimport sys\npath = sys.argv[1]\n"
                       "text = open(path, 'rb').read().decode('utf-8-sig')\n" +
                           std::string(add ? "text += '<wexel>\\u0142 \\u00e9</wexel>\\n'\n" : "") +
                           "open(path, 'wb').write(" + save + ")\n");
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path.string();
    };
    // The mark is written by hand, since "utf-16-le" adds none.
    const std::string utf16 = "b'\\xff\\xfe' + text.encode('utf-16-le')";
    const std::string utf8 = "text.encode('utf-8')";
    const std::string field = "<!-- 8746575538A1 -->\n";
    const std::string fieldEnd = "\n<!-- 8746575538A2 -->\n";
    // In the first row "ł" does not exist in ISO-8859-1 and becomes the reference &#322; (hex
    // 142), while "é" fits as the one byte E9. In the second the page gets back the mark the
    // editor dropped. In the third the saved bytes differ from what the editor was given, so the
    // cycle takes the file as edited; only after conversion back does it equal the fetched page,
    // and nothing goes up.
    const struct {
        const char* name;
        std::string page;
        std::string editor;
        std::string after;
        CycleOutcome outcome;
    } cases[] = {
        {"an ISO-8859-1 page saved as UTF-16", "<meta charset=\"iso-8859-1\">caf\xe9\n",
         editor("utf16.py", utf16, true),
         "<meta charset=\"iso-8859-1\">caf\xe9\n" + field + "&#322; \xe9" + fieldEnd,
         CycleOutcome::Uploaded},
        {"a UTF-8 page with a mark saved without one", "\xef\xbb\xbf<p>caf\xc3\xa9</p>\n",
         editor("utf8.py", utf8, true),
         "\xef\xbb\xbf<p>caf\xc3\xa9</p>\n" + field + "\xc5\x82 \xc3\xa9" + fieldEnd,
         CycleOutcome::Uploaded},
        {"an undeclared page saved unchanged as UTF-16", "<p>caf\xe9</p>\n",
         editor("same.py", utf16, false), "<p>caf\xe9</p>\n", CycleOutcome::Unchanged},
    };
    FtpTestServer server(root.path(), work.path());
    ASSERT_TRUE(server.running());
    st.profile.server = server.address();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeWholeFile(root / "pagina.html", c.page);
        st.editorCommand = c.editor;
        const std::size_t storesBefore = countOf(server.commands(), "STOR");
        cycle();
        EXPECT_EQ(readWholeFile(root / "pagina.html"), c.after);
        EXPECT_EQ(report.outcome, c.outcome);
        EXPECT_EQ(countOf(server.commands(), "STOR") - storesBefore,
                  c.outcome == CycleOutcome::Uploaded ? 1u : 0u);
    }
}
