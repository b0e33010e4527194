#include "page/web_address.h"

#include <gtest/gtest.h>

TEST(WebAddressTest, PublicAddressIsGuessedFromServerAndPage)
{
    struct Case {
        const char* server;
        const char* page;
        const char* address;
    };
    const Case cases[] = {
        {"ftp.voorbeeld.nl", "index.html", "https://voorbeeld.nl/index.html"},
        {"FTP.Voorbeeld.nl", "index.html", "https://Voorbeeld.nl/index.html"},
        {"ssh.voorbeeld.nl", "a.html", "https://voorbeeld.nl/a.html"},
        {"sftp.voorbeeld.nl", "a.html", "https://voorbeeld.nl/a.html"},
        {"sftp://sftp.voorbeeld.nl:2222/www", "a.html", "https://voorbeeld.nl/a.html"},
        {"www.voorbeeld.nl", "a.html", "https://www.voorbeeld.nl/a.html"},
        {"ftp.voorbeeld.nl:2121", "a.html", "https://voorbeeld.nl/a.html"},
        {"127.0.0.1:2121", "a.html", "https://127.0.0.1/a.html"},
        {"[::1]:2121", "a.html", "https://[::1]/a.html"},
        {"ftp.voorbeeld.nl/public_html", "a.html", "https://voorbeeld.nl/a.html"},
        {"ftp.voorbeeld.nl/www/nieuws", "a.html", "https://voorbeeld.nl/nieuws/a.html"},
        {"ftp.voorbeeld.nl/httpdocs", "a.html", "https://voorbeeld.nl/a.html"},
        {"ftp.voorbeeld.nl/htdocs", "a.html", "https://voorbeeld.nl/a.html"},
        {"ftp.voorbeeld.nl/web", "a.html", "https://voorbeeld.nl/a.html"},
        {"ftp.voorbeeld.nl/WWW", "a.html", "https://voorbeeld.nl/a.html"},
        {"ftp.voorbeeld.nl/site/www", "a.html", "https://voorbeeld.nl/site/www/a.html"},
        {"ftp.voorbeeld.nl", "www/a.html", "https://voorbeeld.nl/a.html"},
        {"ftp.voorbeeld.nl", "web", "https://voorbeeld.nl/web"},
        {"ftp.voorbeeld.nl/public_html/", "sub\\a.html", "https://voorbeeld.nl/sub/a.html"},
        {"ftp.voorbeeld.nl", "mijn pagina.html", "https://voorbeeld.nl/mijn%20pagina.html"},
        {"ftp.voorbeeld.nl", "caf\x82.html", "https://voorbeeld.nl/caf%C3%A9.html"},
        {"ftp.voorbeeld.nl", "a\"<b>.html", "https://voorbeeld.nl/a%22%3Cb%3E.html"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(guessPublicAddress(c.server, c.page), c.address) << c.server << " " << c.page;
}

TEST(WebAddressTest, ReferencesResolveAgainstTheBase)
{
    const char* base = "https://voorbeeld.nl/nieuws/pagina.html?x=1#boven";
    struct Case {
        const char* reference;
        const char* address;
    };
    const Case cases[] = {
        {"https://cdn.nl/a/", "https://cdn.nl/a/"},
        {"HTTP://cdn.nl/./a/../b", "HTTP://cdn.nl/b"},
        {"//cdn.nl/x", "https://cdn.nl/x"},
        {"/", "https://voorbeeld.nl/"},
        {"/site/", "https://voorbeeld.nl/site/"},
        {"plaatjes/", "https://voorbeeld.nl/nieuws/plaatjes/"},
        {"./", "https://voorbeeld.nl/nieuws/"},
        {"../", "https://voorbeeld.nl/"},
        {"../../../a", "https://voorbeeld.nl/a"},
        {"..", "https://voorbeeld.nl/"},
        {"?y=2", "https://voorbeeld.nl/nieuws/pagina.html?y=2"},
        {"#onder", "https://voorbeeld.nl/nieuws/pagina.html?x=1#onder"},
        {"", "https://voorbeeld.nl/nieuws/pagina.html?x=1"},
        {"  sub/  ", "https://voorbeeld.nl/nieuws/sub/"},
        {"a:b/c", "a:b/c"},
        {"1:2", "https://voorbeeld.nl/nieuws/1:2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolveWebAddress(base, c.reference), c.address) << c.reference;
    EXPECT_EQ(resolveWebAddress("https://voorbeeld.nl", "a.html"), "https://voorbeeld.nl/a.html");
}
