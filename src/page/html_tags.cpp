/*
 * Scans a page once from front to back and collects the tags the caller asked for. findTags jumps
 * from one "<" to the next, steps over comments and lets TagReader consume each thing that begins
 * like a tag, wanted or not, so that a "<" or ">" inside a quoted value is not mistaken for
 * markup. After the start tag of a raw text element the scan resumes at that element's end tag.
 * The calls share one offset by reference, and it only moves forward, which is what makes the scan
 * end.
 */
#include "page/html_tags.h"

#include <algorithm>

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Changes ASCII letters only, whatever the locale, so the bytes of other characters pass through
// untouched.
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

// Elements whose content is text up to their own end tag.
bool holdsRawText(std::string_view name)
{
    return name == "script" || name == "style" || name == "textarea" || name == "title";
}

class TagReader {
  public:
    explicit TagReader(std::string_view page) : page_(page) {}

    // Reads the tag whose "<" is at `at`; `at` then is just past it.
    HtmlTag read(std::size_t& at)
    {
        HtmlTag tag;
        tag.begin = at++;
        if (at < page_.size() && page_[at] == '/') {
            tag.closing = true;
            ++at;
        }
        const std::size_t nameBegin = at;
        // A "/" ends the name as well, so "<br/>" reads as "br".
        while (at < page_.size() && !isSpace(page_[at]) && page_[at] != '>' && page_[at] != '/')
            ++at;
        tag.name = lowered(page_.substr(nameBegin, at - nameBegin));
        readAttributes(at, tag);
        tag.end = at;
        return tag;
    }

  private:
    void skipSpace(std::size_t& at) const
    {
        // A "/" between attributes counts as space, so the one in "<br />" does not become an
        // attribute.
        while (at < page_.size() && (isSpace(page_[at]) || page_[at] == '/'))
            ++at;
    }

    void readAttributes(std::size_t& at, HtmlTag& tag) const
    {
        for (;;) {
            skipSpace(at);
            if (at >= page_.size())
                return;
            if (page_[at] == '>') {
                ++at;
                return;
            }
            // The first character is taken unseen, so each round moves on even when it is a stray
            // "=", which then begins a name.
            const std::size_t nameBegin = at++;
            while (at < page_.size() && !isSpace(page_[at]) && page_[at] != '>' &&
                   page_[at] != '/' && page_[at] != '=')
                ++at;
            HtmlAttribute attribute{lowered(page_.substr(nameBegin, at - nameBegin)), {}};
            // Looks ahead on a copy of the offset: in "a = b" the spaces belong to the attribute,
            // while in "a b" the offset stays after "a" and "b" becomes an attribute of its own.
            std::size_t afterName = at;
            while (afterName < page_.size() && isSpace(page_[afterName]))
                ++afterName;
            if (afterName < page_.size() && page_[afterName] == '=') {
                at = afterName + 1;
                while (at < page_.size() && isSpace(page_[at]))
                    ++at;
                attribute.value = readValue(at);
            }
            tag.attributes.push_back(std::move(attribute));
        }
    }

    std::string readValue(std::size_t& at) const
    {
        if (at < page_.size() && (page_[at] == '"' || page_[at] == '\'')) {
            const char quote = page_[at++];
            // A quote that is never closed makes find return npos; the value then runs to the
            // page's end, and the offset below is capped there too.
            const std::size_t close = std::min(page_.find(quote, at), page_.size());
            std::string value(page_.substr(at, close - at));
            at = std::min(close + 1, page_.size());
            return value;
        }
        const std::size_t begin = at;
        // Here a "/" does not end the value, so href=/x/ keeps both slashes.
        while (at < page_.size() && !isSpace(page_[at]) && page_[at] != '>')
            ++at;
        return std::string(page_.substr(begin, at - begin));
    }

    std::string_view page_;
};

// Where the raw text of element `name` ends: at its end tag's "<", or the
// page's end.
std::size_t endOfRawText(std::string_view page, std::size_t from, std::string_view name)
{
    for (std::size_t at = page.find("</", from); at != std::string_view::npos;
         at = page.find("</", at + 2)) {
        // With name "script" and "</" at 10, this is 10 + 2 + 6 = 18, the offset of the character
        // after the name. That character must end the name, so "</scripts>" does not close a
        // script.
        const std::size_t after = at + 2 + name.size();
        if (after <= page.size() && lowered(page.substr(at + 2, name.size())) == name &&
            (after == page.size() || isSpace(page[after]) || page[after] == '>' ||
             page[after] == '/'))
            return at;
    }
    return page.size();
}

}  // namespace

const HtmlAttribute* HtmlTag::attribute(std::string_view wanted) const
{
    // When an attribute is repeated, the first one counts. The pointer is good only while this tag
    // and its list stay as they are.
    for (const HtmlAttribute& a : attributes) {
        if (a.name == wanted)
            return &a;
    }
    return nullptr;
}

std::vector<HtmlTag> findTags(std::string_view page, const std::vector<std::string_view>& names)
{
    std::vector<HtmlTag> found;
    TagReader reader(page);
    std::size_t at = 0;
    while ((at = page.find('<', at)) != std::string_view::npos) {
        if (page.substr(at, 4) == "<!--") {
            // A comment that is never closed takes the rest of the page with it.
            const std::size_t close = page.find("-->", at + 4);
            at = close == std::string_view::npos ? page.size() : close + 3;
            continue;
        }
        // A "<" before a space or a digit, as in "a < b", is plain text; the "!" lets the document
        // type through.
        const bool isTag =
            at + 1 < page.size() &&
            (isLetter(page[at + 1]) || page[at + 1] == '!' ||
             (page[at + 1] == '/' && at + 2 < page.size() && isLetter(page[at + 2])));
        if (!isTag) {
            ++at;
            continue;
        }
        HtmlTag tag = reader.read(at);
        if (!tag.closing && holdsRawText(tag.name))
            at = endOfRawText(page, at, tag.name);
        // Must come after the raw text check, which still needs the name that the move takes away.
        if (std::find(names.begin(), names.end(), tag.name) != names.end())
            found.push_back(std::move(tag));
    }
    return found;
}
