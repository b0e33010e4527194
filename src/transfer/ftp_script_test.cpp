/*
 * Checks how the server field is split and joined, and the exact bytes and permissions of the
 * script that writeFtpScript leaves on disk. The script tests point AppState at a temporary
 * folder, call writeFtpScript and read wexel.ans back as a whole. They therefore pin the CR LF
 * line ends and the order of the commands too.
 */
#include "transfer/ftp_script.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/app_state.h"
#include "test_support/test_folder.h"

TEST(FtpScriptTest, ServerFieldSplitsIntoHostAndThreeFolders)
{
    struct Case {
        const char* server;
        const char* host;
        const char* folder1;
        const char* folder2;
        const char* folder3;
        const char* joined;
    };
    // The odd cases are a fourth folder, which stays inside folder3, and a doubled or trailing
    // slash, which gives an empty part that disappears on joining. A port stays part of the host,
    // because only "/" separates.
    const Case cases[] = {
        {"ftp.example.nl", "ftp.example.nl", "", "", "", "ftp.example.nl"},
        {"host/site/pages", "host", "site", "pages", "", "host/site/pages"},
        {"host/a/b/c/d", "host", "a", "b", "c/d", "host/a/b/c/d"},
        {"host//a", "host", "", "a", "", "host/a"},
        {"host/a/", "host", "a", "", "", "host/a"},
        {"host:2121/www", "host:2121", "www", "", "", "host:2121/www"},
        {"", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        const ServerParts parts = splitServer(c.server);
        EXPECT_EQ(parts.host, c.host) << c.server;
        EXPECT_EQ(parts.folder1, c.folder1) << c.server;
        EXPECT_EQ(parts.folder2, c.folder2) << c.server;
        EXPECT_EQ(parts.folder3, c.folder3) << c.server;
        EXPECT_EQ(joinServer(parts), c.joined) << c.server;
    }
}

TEST(FtpScriptTest, ScriptLinesForFetchAndUpload)
{
    TestFolder temp;
    AppState st;
    st.tempFolder = temp.path();
    st.userName = "jan";
    // The blank in the password and the one in the page name show that the password is written
    // unquoted to the end of its line, while the page name stands in quotes.
    st.password = "geheim wachtwoord";
    st.pageFile = "mijn pagina.html";

    struct Case {
        const char* server;
        const char* verb;
        const char* script;
        const char* serverAfter;
    };
    const Case cases[] = {
        {"host/site/pages", "Get",
         "open host\r\nUSER jan geheim wachtwoord\r\ntype ascii\r\ncd site\r\ncd pages\r\n"
         "Get \"mijn pagina.html\"\r\nquit\r\n",
         "host/site/pages"},
        {"host/a/b/c/d", "Put",
         "open host\r\nUSER jan geheim wachtwoord\r\ntype ascii\r\ncd a\r\ncd b\r\ncd c/d\r\n"
         "Put \"mijn pagina.html\"\r\nquit\r\n",
         "host/a/b/c/d"},
        {"host//a/", "Get",
         "open host\r\nUSER jan geheim wachtwoord\r\ntype ascii\r\ncd a\r\n"
         "Get \"mijn pagina.html\"\r\nquit\r\n",
         "host/a"},
    };
    for (const Case& c : cases) {
        // Set anew in each round, because writeFtpScript changes the field: "host//a/" comes back
        // as "host/a".
        st.server = c.server;
        writeFtpScript(st, c.verb);
        EXPECT_EQ(readWholeFile(temp / "wexel.ans"), c.script) << c.server;
        EXPECT_EQ(st.server, c.serverAfter);
        // The folder fields must be empty after the call, although the script was built from them.
        EXPECT_EQ(st.folder1, "");
        EXPECT_EQ(st.folder2, "");
        EXPECT_EQ(st.folder3, "");
    }
}

TEST(FtpScriptTest, EmptyPasswordKeepsTheBlankAndScriptIsPrivate)
{
    TestFolder temp;
    AppState st;
    st.tempFolder = temp.path();
    st.server = "host";
    st.userName = "jan";
    st.pageFile = "a.html";
    writeFtpScript(st, "Get");
    const std::string script = readWholeFile(temp / "wexel.ans");
    // The password is left unset here. The blank after "jan" must still be written, since the line
    // is always name, blank, password; the line ends around it make sure nothing else is on that
    // line.
    EXPECT_NE(script.find("\r\nUSER jan \r\n"), std::string::npos);
    // Octal 0600 is read and write for the owner and nothing for group or others.
    EXPECT_EQ(permissionBits(temp / "wexel.ans"), 0600u);
}
