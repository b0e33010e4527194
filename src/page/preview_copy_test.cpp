/*
 * Checks previewCopy from the outside, on small pages whose copies can be spelled out by hand. The
 * table tests run their cases in one loop and print the case's name on failure. Base and policy
 * are compared byte for byte after withoutBanner has cut the long banner out; the banner's place,
 * title and encoding are checked by searching the full copy. Each test passes the same public
 * address, so the expected base is the same wherever the page has no href of its own.
 */
#include "page/preview_copy.h"

#include <gtest/gtest.h>

#include <cstring>

#include "page/text_encoding.h"

namespace {

constexpr const char* kAddress = "https://voorbeeld.nl/nieuws/a.html";

std::size_t count(const std::string& text, std::string_view part)
{
    std::size_t n = 0;
    // Searching on from at + 1 rather than past the match also counts overlapping occurrences.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The copy less the banner, which every other test looks at on its own.
std::string withoutBanner(std::string copy)
{
    // The banner is found by its opening style, which is plain ASCII and so reads the same in each
    // encoding that keeps ASCII.
    const std::size_t begin = copy.find("<div style=\"all:initial");
    // The 6 is the length of "</div>". The banner has no div inside it, so the first end tag after
    // its start is its own.
    if (begin != std::string::npos)
        copy.erase(begin, copy.find("</div>", begin) + 6 - begin);
    return copy;
}

}  // namespace

TEST(PreviewCopyTest, OneBaseFirstInTheHeadAndTheBannerFirstInTheBody)
{
    struct Case {
        const char* name;
        std::string page;
        std::string copy;  // without the banner
    };
    const std::string base = "<base href=\"https://voorbeeld.nl/nieuws/a.html\">";
    // In the case with two bases, "../plaatjes/" resolved against /nieuws/a.html leaves the nieuws
    // folder and gives /plaatjes/. The href comes from the first base, and the target from the
    // second because the first has none.
    const Case cases[] = {
        {"head and body",
         "<!DOCTYPE html>\n<html><head><link rel=stylesheet href=s.css></head>\n<body "
         "class=x><p>Hoi</p></body></html>",
         "<!DOCTYPE html>\n<html><head>" + base +
             "<link rel=stylesheet href=s.css></head>\n<body class=x><p>Hoi</p></body></html>"},
        {"head with attributes, tags in upper case", "<HTML><HEAD lang=nl><TITLE>t</TITLE></HEAD>",
         "<HTML><HEAD lang=nl>" + base + "<TITLE>t</TITLE></HEAD>"},
        {"a <header> is no head", "<html><body><header>kop</header>",
         "<html>" + base + "<body><header>kop</header>"},
        {"no head: after <html>", "<html><link href=s.css><body>x",
         "<html>" + base + "<link href=s.css><body>x"},
        {"no head, no html: after the document type", "<!doctype html><link href=s.css><p>x",
         "<!doctype html>" + base + "<link href=s.css><p>x"},
        {"nothing at all: at the start", "<p>Alleen tekst</p>", base + "<p>Alleen tekst</p>"},
        {"a UTF-8 mark stays first", "\xEF\xBB\xBF<p>x</p>", "\xEF\xBB\xBF" + base + "<p>x</p>"},
        {"own base replaced, its href resolved",
         "<head><link href=a.css><base href=\"../plaatjes/\"><base href=/x/ target=_blank></head>",
         "<head><base href=\"https://voorbeeld.nl/plaatjes/\" target=\"_blank\"><link "
         "href=a.css></head>"},
        {"own absolute base kept as its address", "<head><BASE HREF='https://cdn.nl/site/'></head>",
         "<head><base href=\"https://cdn.nl/site/\"></head>"},
        {"a base without href keeps the public address", "<head><base target=_top></head>",
         "<head><base href=\"" + std::string(kAddress) + "\" target=\"_top\"></head>"},
        {"a base in a comment or a script is no base",
         "<head><!-- <base href=x> --><script>s='<base href=y>'</script></head>",
         "<head>" + base + "<!-- <base href=x> --><script>s='<base href=y>'</script></head>"},
        {"a head in a comment is no head", "<!-- <head> --><html><head>x",
         "<!-- <head> --><html><head>" + base + "x"},
    };
    for (const Case& c : cases) {
        const PreviewCopy copy = previewCopy(c.page, kAddress);
        EXPECT_EQ(withoutBanner(copy.bytes), c.copy) << c.name;
        // Counts the written form with its double quote, so the unquoted "<base href=x>" in a
        // comment or a script does not add to the number.
        EXPECT_EQ(count(copy.bytes, "<base href=\""), 1u) << c.name;
    }
}

TEST(PreviewCopyTest, BannerComesRightAfterTheBodyOrTheHead)
{
    struct Case {
        const char* name;
        const char* page;
        const char* before;  // what the banner follows
    };
    // In the last case the banner follows the inserted base itself, whose address ends in a.html.
    const Case cases[] = {
        {"body tag", "<html><head></head><body id=b><p>x</p>", "<body id=b>"},
        {"no body tag: after the head", "<html><head><title>t</title></head><p>x</p>", "</head>"},
        {"neither: after the base", "<p>x</p>", "a.html\">"},
    };
    for (const Case& c : cases) {
        const std::string copy = previewCopy(c.page, kAddress).bytes;
        const std::size_t banner = copy.find("<div style=\"all:initial");
        // Must stop the test here: with npos, the subtraction below would give an offset far past
        // the copy, and substr would throw.
        ASSERT_NE(banner, std::string::npos) << c.name;
        EXPECT_EQ(copy.substr(banner - std::strlen(c.before), std::strlen(c.before)), c.before)
            << c.name;
        EXPECT_EQ(count(copy, std::string(kPreviewBannerTitle)), 1u) << c.name;
    }
}

TEST(PreviewCopyTest, BaseUriLeavesTheContentSecurityPolicy)
{
    struct Case {
        const char* name;
        const char* meta;
        const char* copy;
    };
    // The second case shows that names are matched without regard to case and that a policy left
    // with nothing keeps an empty content. In the last case the missing quotes around
    // "description" prove that the tag was not rewritten.
    const Case cases[] = {
        {"among others",
         "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'self'; base-uri "
         "'self'; img-src *\">",
         "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'self'; img-src "
         "*\">"},
        {"alone, in capitals, single quotes",
         "<META HTTP-EQUIV='content-security-policy' CONTENT=\"BASE-URI 'none'\">",
         "<meta http-equiv=\"content-security-policy\" content=\"\">"},
        {"a policy without base-uri is rewritten the same",
         "<meta http-equiv=Content-Security-Policy content=\"img-src *\">",
         "<meta http-equiv=\"Content-Security-Policy\" content=\"img-src *\">"},
        {"other metas stay as written", "<meta name=description content=\"base-uri\">",
         "<meta name=description content=\"base-uri\">"},
    };
    for (const Case& c : cases) {
        // The meta stands directly after <head>, so the new base is expected right before it: a
        // policy that came first could already apply to the base.
        const std::string page = std::string("<html><head>") + c.meta + "</head>";
        const std::string copy = withoutBanner(previewCopy(page, kAddress).bytes);
        EXPECT_EQ(copy,
                  "<html><head><base href=\"" + std::string(kAddress) + "\">" + c.copy + "</head>")
            << c.name;
    }
}

TEST(PreviewCopyTest, BannerIsInThePagesEncodingAndTheCharsetNamed)
{
    // The three bytes are the dash U+2013 in UTF-8.
    const std::string dash = "VOORBEELD \xE2\x80\x93 nog niet verstuurd";
    struct Case {
        const char* name;
        std::string page;
        std::string title;  // the banner's title in the copy's bytes
        const char* charset;
    };
    // The same dash is the single byte 0x96 in Windows-1252. ISO-8859-15 has no place for it, so a
    // reference is expected, 8211 being 0x2013 in decimal. In the page without a declaration, a
    // lone 0xE9 at the end cannot be UTF-8. The Shift_JIS page gets the reference as well, and its
    // declared name comes back in lower case.
    const Case cases[] = {
        {"UTF-8", "<meta charset=utf-8><body>caf\xC3\xA9", dash, "utf-8"},
        {"Windows-1252", "<meta charset=windows-1252><body>caf\xE9",
         "VOORBEELD \x96 nog niet verstuurd", "windows-1252"},
        {"no declaration, not UTF-8", "<body>caf\xE9", "VOORBEELD \x96 nog niet verstuurd",
         "windows-1252"},
        {"ISO-8859-15 lacks the dash", "<meta charset=iso-8859-15><body>\xA4",
         "VOORBEELD &#8211; nog niet verstuurd", "iso-8859-15"},
        {"an encoding read as it is", "<meta charset=Shift_JIS><body>\x82\xA0",
         "VOORBEELD &#8211; nog niet verstuurd", "shift_jis"},
    };
    for (const Case& c : cases) {
        const PreviewCopy copy = previewCopy(c.page, kAddress);
        EXPECT_NE(copy.bytes.find(c.title), std::string::npos) << c.name;
        EXPECT_EQ(copy.charset, c.charset) << c.name;
    }
}

TEST(PreviewCopyTest, Utf16PageStaysUtf16)
{
    const std::string utf8 = "<html><head><title>t</title></head><body>caf\xC3\xA9</body>";
    // FF FE is the byte order mark of UTF-16 with the low byte first.
    const std::string page =
        "\xFF\xFE" + convertText(utf8, TextEncoding::Utf8, TextEncoding::Utf16LE);
    const PreviewCopy copy = previewCopy(page, kAddress);
    EXPECT_EQ(copy.charset, "utf-16le");
    // Has to hold before the next step, which cuts these two bytes off unseen.
    ASSERT_EQ(copy.bytes.substr(0, 2), "\xFF\xFE");
    // Back in UTF-8 the copy can be searched with ordinary strings. The last check shows that a
    // character outside ASCII survives the way to UTF-8 and back.
    const std::string back =
        convertText(copy.bytes.substr(2), TextEncoding::Utf16LE, TextEncoding::Utf8);
    EXPECT_NE(back.find("<head><base href=\"" + std::string(kAddress) + "\"><title>"),
              std::string::npos);
    EXPECT_NE(back.find(std::string(kPreviewBannerTitle)), std::string::npos);
    EXPECT_NE(back.find("caf\xC3\xA9</body>"), std::string::npos);
}

TEST(PreviewCopyTest, AttributeValuesCannotLeaveTheirQuotes)
{
    // The single quotes let the href hold double quotes. Written back unchanged between double
    // quotes, the value would end after "x" and onload would become an attribute of its own.
    const std::string copy =
        previewCopy("<head><base href='x\" onload=\"alert(1)'></head>", kAddress).bytes;
    EXPECT_EQ(copy.find("\" onload"), std::string::npos);
    // Shows that the text is kept, with its quotes as references, rather than dropped.
    EXPECT_NE(copy.find("x&quot; onload=&quot;alert(1)"), std::string::npos);
}
