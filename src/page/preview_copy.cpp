/*
 * Turns a page into the copy that the preview shows. previewCopy detects the encoding, brings the
 * banner into it and hands both to changedPage, which lists the page's tags once, gathers its
 * edits as Change records and lets applied splice them in one pass. The offsets in those records
 * refer to the unedited text, so nothing is altered until they are all gathered. UTF-16 pages take
 * a detour through UTF-8, because the tag search needs ASCII characters to be single bytes; pages
 * in other encodings are edited in their own bytes.
 */
#include "page/preview_copy.h"

#include <algorithm>
#include <vector>

#include "page/html_tags.h"
#include "page/text_encoding.h"
#include "page/web_address.h"

namespace {

// The banner, in UTF-8. Styles of its own, so the page's styles leave it
// readable; the page may still hide it, which costs nothing but the banner.
std::string bannerHtml()
{
    return "<div style=\"all:initial;display:block;margin:0;padding:8px 12px;"
           "background:#ffd400;color:#000;font:16px/1.4 sans-serif;"
           "border-bottom:2px solid #000\"><strong style=\"all:initial;color:#000;"
           "font:bold 18px/1.4 sans-serif\">" +
           std::string(kPreviewBannerTitle) +
           "</strong><br>Kijk of de pagina klopt en antwoord dan in Wexel: j verstuurt haar, "
           "n verstuurt niets en bewaart de bewerking.<br>Weblettertypen en modulescripts van de "
           "site laden hier soms niet: de pagina kan er iets anders uitzien.</div>";
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowered(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lower);
    return out;
}

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n\f");
    // Without this return, text of nothing but white space would reach substr with npos as its
    // start, which throws.
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n\f") - first + 1);
}

// An attribute value between double quotes.
std::string quotedValue(std::string_view value)
{
    std::string out;
    for (char c : value) {
        // Only a double quote could end the value. An "&" stays as it is, because attribute values
        // arrive with their references undecoded and "&amp;" would otherwise become "&amp;amp;".
        if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

// A Content-Security-Policy without its base-uri directives.
std::string withoutBaseUri(std::string_view policy)
{
    std::string out;
    std::size_t start = 0;
    // The "<=" allows a last round on the empty rest after a closing ";", which is dropped below;
    // end + 1 then passes the size and ends the loop.
    while (start <= policy.size()) {
        const std::size_t end = std::min(policy.find(';', start), policy.size());
        const std::string_view directive = policy.substr(start, end - start);
        // A directive without a value has no white space after its name; find then gives npos, and
        // min turns that into the whole length.
        const std::string_view name = trimmed(directive).substr(
            0, std::min(trimmed(directive).find_first_of(" \t\r\n\f"), trimmed(directive).size()));
        if (lowered(name) != "base-uri" && !trimmed(directive).empty()) {
            if (!out.empty())
                out += ";";
            // The directive goes in untrimmed, so its leading space survives: "a 1; base-uri x; b
            // 2" becomes "a 1; b 2".
            out += directive;
        }
        start = end + 1;
    }
    return out;
}

// A policy meta without a content attribute does not count, as there is nothing in it to take out.
bool isPolicyMeta(const HtmlTag& tag)
{
    const HtmlAttribute* equiv = tag.attribute("http-equiv");
    return equiv && lowered(trimmed(equiv->value)) == "content-security-policy" &&
           tag.attribute("content");
}

// Writes the whole tag anew from its parsed attributes: names come out in lower case, values in
// double quotes, and an attribute without a value gets an empty one. This happens to a policy
// without base-uri too.
std::string rewrittenMeta(const HtmlTag& tag)
{
    std::string out = "<meta";
    for (const HtmlAttribute& a : tag.attributes) {
        out += " " + a.name + "=\"";
        out += quotedValue(a.name == "content" ? withoutBaseUri(a.value) : a.value);
        out += "\"";
    }
    return out + ">";
}

// One change to the page: the bytes [begin, end) replaced by `text`.
struct Change {
    std::size_t begin;
    std::size_t end;
    std::string text;
};

std::string applied(std::string_view page, std::vector<Change> changes)
{
    // At the same begin an insertion, whose end equals its begin, must come before a removal. In
    // "<head><base href=x>" the new base goes in at 6 and the old one is removed from 6 to 19. The
    // other way round, `at` would already be 19 and 6 - 19 would wrap around to a huge length.
    // Apart from such a shared begin, changes must not overlap.
    std::stable_sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) {
        return a.begin < b.begin || (a.begin == b.begin && a.end < b.end);
    });
    std::string out;
    out.reserve(page.size() + 1024);
    std::size_t at = 0;
    for (const Change& change : changes) {
        out += page.substr(at, change.begin - at);
        out += change.text;
        at = std::max(at, change.end);
    }
    out += page.substr(at);
    return out;
}

// Points into `tags`, so the list must outlive the result and stay unchanged.
const HtmlTag* firstStartTag(const std::vector<HtmlTag>& tags, std::string_view name)
{
    for (const HtmlTag& tag : tags) {
        if (!tag.closing && tag.name == name)
            return &tag;
    }
    return nullptr;
}

const HtmlTag* firstEndTag(const std::vector<HtmlTag>& tags, std::string_view name)
{
    for (const HtmlTag& tag : tags) {
        if (tag.closing && tag.name == name)
            return &tag;
    }
    return nullptr;
}

// The <base> of the copy: the page's own first href resolved against the
// public address, and its own target kept.
std::string baseTag(const std::vector<HtmlTag>& tags, std::string_view publicAddress)
{
    // Stands when no <base> of the page has an href.
    std::string address(publicAddress);
    std::string target;
    bool hrefSeen = false;
    for (const HtmlTag& tag : tags) {
        if (tag.closing || tag.name != "base")
            continue;
        if (const HtmlAttribute* href = tag.attribute("href"); href && !hrefSeen) {
            address = resolveWebAddress(publicAddress, href->value);
            hrefSeen = true;
        }
        // Href and target are looked for separately, so they may come from different tags. Once a
        // target is found the string is no longer empty, even if the target's value is, so the
        // first one wins.
        if (const HtmlAttribute* own = tag.attribute("target"); own && target.empty())
            target = " target=\"" + quotedValue(own->value) + "\"";
    }
    return "<base href=\"" + quotedValue(address) + "\"" + target + ">";
}

// Where the base goes: right after <head>; without one, after <html> or the
// document type, so that the page keeps its standards mode; else first.
std::size_t basePlace(const std::vector<HtmlTag>& tags, std::size_t start)
{
    for (std::string_view name : {"head", "html", "!doctype"}) {
        if (const HtmlTag* tag = firstStartTag(tags, name))
            return tag->end;
    }
    // `start` lies just past a byte order mark, which must remain the first thing in the copy.
    return start;
}

std::string charsetName(TextEncoding encoding, std::string_view page)
{
    switch (encoding) {
    case TextEncoding::Utf8: return "utf-8";
    case TextEncoding::Utf16LE: return "utf-16le";
    case TextEncoding::Utf16BE: return "utf-16be";
    case TextEncoding::Windows1252: return "windows-1252";
    case TextEncoding::Iso8859_15: return "iso-8859-15";
    case TextEncoding::AsIs: break;
    }
    const std::string declared =
        lowered(declaredCharset(page.substr(0, std::min(page.size(), kCharsetSearchBytes))));
    // It goes into a header: a name of letters, digits and a few signs only.
    const bool isName = std::all_of(declared.begin(), declared.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.' || c == ':';
    });
    // A page that declares nothing passes the test with an empty name, so both that case and a
    // name with other characters give an empty result.
    return isName ? declared : std::string();
}

// UTF-8 text with every character outside ASCII as a character reference:
// readable in any encoding that keeps ASCII.
std::string asAsciiReferences(std::string_view utf8)
{
    const std::string utf16 = convertText(utf8, TextEncoding::Utf8, TextEncoding::Utf16LE);
    std::string out;
    for (std::size_t i = 0; i + 1 < utf16.size(); i += 2) {
        // The low byte comes first. Without the casts to unsigned char, a byte from 0x80 up could
        // be sign-extended and spoil the upper bits.
        char32_t c = static_cast<unsigned char>(utf16[i]) |
                     static_cast<char32_t>(static_cast<unsigned char>(utf16[i + 1])) << 8;
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < utf16.size()) {
            const char32_t low = static_cast<unsigned char>(utf16[i + 2]) |
                                 static_cast<char32_t>(static_cast<unsigned char>(utf16[i + 3]))
                                     << 8;
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
            // extra step of 2 skips the second half.
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        // ASCII passes as it is, so the markup stays markup; the dash U+2013 becomes "&#8211;".
        if (c < 0x80)
            out += static_cast<char>(c);
        else
            out += "&#" + std::to_string(static_cast<unsigned long>(c)) + ";";
    }
    return out;
}

// The three changes on a page in an encoding that keeps ASCII; `banner`
// already in that encoding.
std::string changedPage(std::string_view html, std::size_t markLength,
                        std::string_view publicAddress, const std::string& banner)
{
    const std::vector<HtmlTag> tags =
        findTags(html, {"!doctype", "html", "head", "base", "meta", "body"});
    std::vector<Change> changes;
    // Each <base> start tag goes, also one without an href, since baseTag has already folded what
    // matters into the single new one.
    for (const HtmlTag& tag : tags) {
        if (!tag.closing && tag.name == "base")
            changes.push_back({tag.begin, tag.end, ""});
        else if (!tag.closing && tag.name == "meta" && isPolicyMeta(tag))
            changes.push_back({tag.begin, tag.end, rewrittenMeta(tag)});
    }
    const std::size_t place = basePlace(tags, markLength);
    std::string inserted = baseTag(tags, publicAddress);
    // With neither a body tag nor a head end tag, the banner travels in the same change as the
    // base, which fixes their order: base first.
    if (const HtmlTag* body = firstStartTag(tags, "body"))
        changes.push_back({body->end, body->end, banner});
    else if (const HtmlTag* headEnd = firstEndTag(tags, "head"))
        changes.push_back({headEnd->end, headEnd->end, banner});
    else
        inserted += banner;
    changes.push_back({place, place, inserted});
    return applied(html, std::move(changes));
}

}  // namespace

PreviewCopy previewCopy(std::string_view page, std::string_view publicAddress)
{
    const DetectedEncoding detected = detectPageEncoding(page);
    const TextEncoding encoding = detected.encoding;
    PreviewCopy copy;
    copy.charset = charsetName(encoding, page);
    if (encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE) {
        // Tags are found in UTF-8; the copy goes back into the page's encoding.
        const std::string utf8 =
            convertText(page.substr(detected.byteOrderMark), encoding, TextEncoding::Utf8);
        // The byte order mark was cut off before the conversion and is put back as it was;
        // changedPage is therefore told that its text has a mark of length 0.
        copy.bytes = std::string(page.substr(0, detected.byteOrderMark)) +
                     convertText(changedPage(utf8, 0, publicAddress, bannerHtml()),
                                 TextEncoding::Utf8, encoding);
        return copy;
    }
    // For AsIs there is no known encoding to convert the banner to, so it is reduced to ASCII.
    const std::string banner = encoding == TextEncoding::AsIs
                                   ? asAsciiReferences(bannerHtml())
                                   : convertText(bannerHtml(), TextEncoding::Utf8, encoding);
    copy.bytes = changedPage(page, detected.byteOrderMark, publicAddress, banner);
    return copy;
}
