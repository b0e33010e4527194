/*
 * Resolves a link found in a page against the address of that page. Both addresses are cut into
 * scheme, authority, path and rest; the result starts with the base's parts and switches to the
 * reference's at the first one it has. The parts are views into the caller's strings, so they hold
 * only while those live.
 */
#include "page/web_address.h"

#include <algorithm>

namespace {

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The first character must be a letter, which makes 1:2 a relative path while a:b/c has the scheme
// a.
bool isScheme(std::string_view text)
{
    if (text.empty() || lower(text[0]) < 'a' || lower(text[0]) > 'z')
        return false;
    for (char c : text) {
        const char l = lower(c);
        if (!((l >= 'a' && l <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))
            return false;
    }
    return true;
}

struct AddressParts {
    std::string_view scheme;     // "https:"
    std::string_view authority;  // "//host:port", or empty
    std::string_view path;
    std::string_view rest;  // "?query#fragment"
    bool hasAuthority = false;
};

AddressParts partsOf(std::string_view address)
{
    AddressParts parts;
    const std::size_t colon = address.find(':');
    const std::size_t firstStop = address.find_first_of("/?#");
    // A colon after a slash, question mark or hash belongs to the path or what follows it, as in
    // ?u=a:b. When none of these occurs firstStop is npos, the largest value, so the comparison
    // still holds.
    if (colon != std::string_view::npos && colon > 0 && colon < firstStop &&
        isScheme(address.substr(0, colon))) {
        parts.scheme = address.substr(0, colon + 1);
        address.remove_prefix(colon + 1);
    }
    if (address.starts_with("//")) {
        const std::size_t end = std::min(address.find_first_of("/?#", 2), address.size());
        parts.authority = address.substr(0, end);
        parts.hasAuthority = true;
        address.remove_prefix(end);
    }
    const std::size_t pathEnd = std::min(address.find_first_of("?#"), address.size());
    parts.path = address.substr(0, pathEnd);
    parts.rest = address.substr(pathEnd);
    return parts;
}

// A path with its "." and ".." parts worked out.
std::string withoutDotParts(std::string_view path)
{
    // Each turn shortens the front of path and may move one part to out. For /./a/../b the first
    // dot part goes, /a is moved, the .. part takes /a out again, and /b remains.
    std::string out;
    while (!path.empty()) {
        if (path.starts_with("../")) {
            path.remove_prefix(3);
        } else if (path.starts_with("./")) {
            path.remove_prefix(2);
        } else if (path.starts_with("/./")) {
            path.remove_prefix(2);
        } else if (path == "/.") {
            path = "/";
        } else if (path.starts_with("/../") || path == "/..") {
            path = path.size() == 3 ? std::string_view("/") : path.substr(3);
            // A step up removes the last part written. When out is already empty it stays so, and
            // surplus .. parts stop at the root.
            const std::size_t last = out.rfind('/');
            out.erase(last == std::string::npos ? 0 : last);
        } else if (path == "." || path == "..") {
            path = {};
        } else {
            // Searching from 1 skips the part's own leading slash, which moves along with it.
            const std::size_t next = path.find('/', 1);
            const std::size_t length = next == std::string_view::npos ? path.size() : next;
            out += path.substr(0, length);
            path.remove_prefix(length);
        }
    }
    return out;
}

std::string_view withoutFragment(std::string_view rest)
{
    return rest.substr(0, std::min(rest.find('#'), rest.size()));
}

}  // namespace

std::string resolveWebAddress(std::string_view base, std::string_view reference)
{
    // Blanks around an href do not count, as in a browser.
    const std::size_t first = reference.find_first_not_of(" \t\r\n\f");
    if (first == std::string_view::npos)
        return std::string(base.substr(0, std::min(base.find('#'), base.size())));
    reference = reference.substr(first, reference.find_last_not_of(" \t\r\n\f") - first + 1);

    const AddressParts ref = partsOf(reference);
    const AddressParts from = partsOf(base);
    if (!ref.scheme.empty())
        return std::string(ref.scheme) + std::string(ref.authority) + withoutDotParts(ref.path) +
               std::string(ref.rest);
    std::string out(from.scheme);
    if (ref.hasAuthority)
        return out + std::string(ref.authority) + withoutDotParts(ref.path) + std::string(ref.rest);
    out += from.authority;
    // With no path the base's path stays as it is. A new query replaces the base's, while a lone
    // fragment keeps it.
    if (ref.path.empty())
        return out + std::string(from.path) +
               std::string(ref.rest.starts_with('?') ? ref.rest : withoutFragment(from.rest)) +
               std::string(ref.rest.starts_with('?') ? std::string_view() : ref.rest);
    if (ref.path.starts_with('/'))
        return out + withoutDotParts(ref.path) + std::string(ref.rest);
    std::string merged;
    // Without this slash the reference would be glued to the host name. Otherwise the base's path
    // is kept up to its last slash.
    if (from.hasAuthority && from.path.empty())
        merged = "/";
    else
        merged = std::string(from.path.substr(0, from.path.rfind('/') + 1));
    merged += ref.path;
    return out + withoutDotParts(merged) + std::string(ref.rest);
}
