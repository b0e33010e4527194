/*
 * Checks resolveWebAddress against one base that has a path, a query and a fragment, so each row
 * shows which of them survive.
 */
#include "page/web_address.h"

#include <gtest/gtest.h>

TEST(WebAddressTest, ReferencesResolveAgainstTheBase)
{
    const char* base = "https://voorbeeld.nl/nieuws/pagina.html?x=1#boven";
    struct Case {
        const char* reference;
        const char* address;
    };
    // For ../../../a the merged path is /nieuws/../../../a: the first step up removes /nieuws, the
    // other two find nothing left, and /a remains.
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
    // A base without a path needs a slash put between host and reference.
    EXPECT_EQ(resolveWebAddress("https://voorbeeld.nl", "a.html"), "https://voorbeeld.nl/a.html");
}
