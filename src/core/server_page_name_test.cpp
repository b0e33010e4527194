/*
 * Runs a table of typed names through serverPageName and compares each result with the name
 * expected on the server.
 */
#include "core/server_page_name.h"

#include <gtest/gtest.h>

TEST(ServerPageName, BackslashesBecomeSlashes)
{
    struct Case {
        const char* typed;
        const char* onServer;
    } cases[] = {
        {"index.html", "index.html"},
        {"www\\index.html", "www/index.html"},
        {"www\\nieuws\\index.html", "www/nieuws/index.html"},
        {"www/nieuws\\index.html", "www/nieuws/index.html"},
        {"\\index.html", "/index.html"},
        {"", ""},
        // Blanks and other characters stay as typed.
        {"mijn pagina\\\xe9t\xe9.html", "mijn pagina/\xe9t\xe9.html"},
    };
    // The typed name is printed with a failure, to tell which row broke.
    for (const Case& c : cases)
        EXPECT_EQ(serverPageName(c.typed), c.onServer) << c.typed;
}
