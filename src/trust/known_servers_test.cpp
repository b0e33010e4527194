/*
 * Checks how server fields become keys, that a written list reads back equal, and that unreadable
 * lines do not disturb the good ones around them. The file tests work in a TestFolder and compare
 * whole lists, so the order of the entries matters as well as their fields.
 */
#include "trust/known_servers.h"

#include <gtest/gtest.h>

#include "test_support/test_folder.h"

namespace {

const std::string kFingerprint =
    "80:04:34:0B:06:92:7F:48:0C:4D:9F:96:41:91:C5:CC:13:66:24:E5:C6:15:CE:C1:C2:06:69:B7:FE:B1:"
    "F8:0D";
const std::string kKey = "sha256//LL9drad7VyZFv853LkucUbEQA6V6BbJjc7py/a8hGnU=";

}  // namespace

// googletest finds this by argument-dependent lookup, so it stands in the namespace of KnownServer
// and not in the unnamed one. It makes a failed comparison print readable entries.
void PrintTo(const KnownServer& server, std::ostream* out)
{
    *out << server.hostPort << (server.spokeTls ? " tls " : " geen-tls ") << server.fingerprint
         << " " << server.pinnedKey;
}

TEST(KnownServers, ServerKeyOfAServerField)
{
    const std::pair<const char*, const char*> cases[] = {
        {"ftp.klant.nl", "ftp.klant.nl:21"},
        {"FTP.Klant.NL", "ftp.klant.nl:21"},
        {"ftp.klant.nl:2121", "ftp.klant.nl:2121"},
        {"ftp.klant.nl:021", "ftp.klant.nl:21"},
        {"127.0.0.1:50021", "127.0.0.1:50021"},
        {"[::1]:2121", "[::1]:2121"},
        {"[::1]", "[::1]:21"},
        {"2001:db8::1", "[2001:db8::1]:21"},
    };
    // The field is added to the message because one loop runs all the cases.
    for (const auto& [field, key] : cases)
        EXPECT_EQ(serverKey(field), key) << field;
}

TEST(KnownServers, WrittenAndReadBack)
{
    TestFolder folder;
    const auto file = folder / "Wexel" / "servers.txt";  // its folder made when missing
    EXPECT_TRUE(readKnownServers(file).empty());         // no file yet

    std::vector<KnownServer> servers;
    rememberServer(servers, {"ftp.klant.nl:21", true, "", ""});
    rememberServer(servers, {"127.0.0.1:2121", true, kFingerprint, kKey});
    // Same host and port as the first call, so three calls leave two entries, and this one keeps
    // the first place.
    rememberServer(servers, {"ftp.klant.nl:21", true, kFingerprint, kKey});  // replaces
    ASSERT_EQ(servers.size(), 2u);
    ASSERT_TRUE(writeKnownServers(file, servers));
    EXPECT_EQ(readKnownServers(file), servers);
    EXPECT_EQ(findKnownServer(servers, "127.0.0.1:2121")->fingerprint, kFingerprint);
    // The same host on another port counts as another server.
    EXPECT_FALSE(findKnownServer(servers, "127.0.0.1:21").has_value());
#ifndef _WIN32
    // Masking with perms::all leaves just the nine read, write and execute bits, which must be
    // exactly 0600.
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
#endif
}

TEST(KnownServers, UnreadableLinesArePassedOver)
{
    TestFolder folder;
    const auto file = folder / "servers.txt";
    // The refused lines each break one rule: no port, an unknown second word, too few words, a
    // port with a letter, a fifth word. The binary line contains a NUL, so its length of 11 is
    // given; a plain literal would end at that NUL.
    writeWholeFile(file, "# comment\n"
                         "\n"
                         "a.nl:21 tls - -\r\n"
                         "no-port tls - -\n"
                         "b.nl:21 maybe - -\n"
                         "c.nl:21 tls\n"
                         "d.nl:21 tls " +
                             kFingerprint +
                             " sha256//short=\n"  // damaged trust
                             "e.nl:21 geen-tls - -\n"
                             "f.nl:x21 tls - -\n"
                             "g.nl:21 tls " +
                             kFingerprint + " " + kKey + " extra\n" +
                             std::string("\x01\xFF\x00 binary\n", 11) + "h.nl:21 tls " +
                             kFingerprint + " " + kKey);  // no line end
    // Four of the twelve lines give an entry, in the order of the file.
    const std::vector<KnownServer> expected = {
        {"a.nl:21", true, "", ""},
        {"d.nl:21", true, "", ""},  // still requires TLS, trusts nothing
        {"e.nl:21", false, "", ""},
        {"h.nl:21", true, kFingerprint, kKey},
    };
    EXPECT_EQ(readKnownServers(file), expected);
}
