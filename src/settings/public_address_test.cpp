#include "settings/public_address.h"

#include <gtest/gtest.h>

TEST(PublicAddressTest, PublicAddressIsGuessedFromServerAndPage)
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
        {"ftp.voorbeeld.nl", "mijn pagina.html", "https://voorbeeld.nl/mijn pagina.html"},
        {"ftp.voorbeeld.nl", "caf\x82.html", "https://voorbeeld.nl/caf\x82.html"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(guessPublicAddress(c.server, c.page), c.address) << c.server << " " << c.page;
}

TEST(PublicAddressTest, TypedAddressBecomesAWebAddress)
{
    struct Case {
        const char* typed;
        const char* address;
    };
    const Case cases[] = {
        {"https://voorbeeld.nl/a.html?x=1&y=2#z", "https://voorbeeld.nl/a.html?x=1&y=2#z"},
        {"https://voorbeeld.nl/mijn pagina.html", "https://voorbeeld.nl/mijn%20pagina.html"},
        {"https://voorbeeld.nl/caf\x82.html", "https://voorbeeld.nl/caf%C3%A9.html"},
        {"https://voorbeeld.nl/a\"<b>'.html", "https://voorbeeld.nl/a%22%3Cb%3E%27.html"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(webAddressFromProgramText(c.typed), c.address) << c.typed;
}
