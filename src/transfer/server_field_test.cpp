/*
 * Checks splitServer() and joinServer() on one table, so that each row shows both the parts and
 * the text they join to.
 */
#include "transfer/server_field.h"

#include <gtest/gtest.h>

TEST(ServerFieldTest, ServerFieldSplitsIntoHostAndThreeFolders)
{
    // The joined text has its own column because it can differ from the input: "host/a/" loses its
    // last slash. In "host/a/b/c/d" the slash within "c/d" survives, as folder3 takes the whole
    // rest.
    struct Case {
        const char* server;
        const char* host;
        const char* folder1;
        const char* folder2;
        const char* folder3;
        const char* joined;
    };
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
