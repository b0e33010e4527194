// Finding a few start and end tags in a page's bytes, the way a browser
// reads them: comments are passed over, and the text of script, style,
// textarea and title elements is no markup, so a "<base" in a script's
// string is never taken for a tag. Works on any encoding that keeps ASCII
// as it is (UTF-8, Windows-1252, ...).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct HtmlAttribute {
    std::string name;   // in lower case
    std::string value;  // as written, character references not decoded
};

struct HtmlTag {
    std::size_t begin = 0;  // the "<"
    std::size_t end = 0;    // just after the ">" (the page's end when it has none)
    std::string name;       // in lower case, "!doctype" for a document type
    bool closing = false;   // an end tag ("</head>")
    std::vector<HtmlAttribute> attributes;

    // The value of attribute `name` (lower case); nothing when absent.
    const HtmlAttribute* attribute(std::string_view name) const;
};

// The tags of `page` named in `names` (lower case), start and end tags alike,
// in page order; the document type as "!doctype".
std::vector<HtmlTag> findTags(std::string_view page, const std::vector<std::string_view>& names);
