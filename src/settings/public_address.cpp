#include "settings/public_address.h"

#include <array>
#include <vector>

#include "core/server_page_name.h"
#include "platform/cp437.h"

namespace {

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool startsWithNoCase(std::string_view text, std::string_view start)
{
    if (text.size() < start.size())
        return false;
    for (std::size_t i = 0; i < start.size(); ++i) {
        if (lower(text[i]) != start[i])
            return false;
    }
    return true;
}

std::string_view withoutPort(std::string_view host)
{
    if (host.starts_with('[')) {
        const std::size_t close = host.find(']');
        return close == std::string_view::npos ? host : host.substr(0, close + 1);
    }
    const std::size_t colon = host.find(':');
    // More than one colon: a bare IPv6 address, which has no port.
    if (colon != std::string_view::npos && host.find(':', colon + 1) == std::string_view::npos)
        return host.substr(0, colon);
    return host;
}

std::vector<std::string_view> pathParts(std::string_view path)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string_view::npos)
            slash = path.size();
        if (slash > start)
            parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

bool isWebRootFolder(std::string_view folder)
{
    constexpr std::array<std::string_view, 5> kRoots = {"public_html", "www", "httpdocs", "htdocs",
                                                        "web"};
    for (std::string_view root : kRoots) {
        if (folder.size() == root.size() && startsWithNoCase(folder, root))
            return true;
    }
    return false;
}

}  // namespace

std::string guessPublicAddress(std::string_view server, std::string_view pageFile)
{
    const std::size_t scheme = server.find("://");
    if (scheme != std::string_view::npos)
        server.remove_prefix(scheme + 3);
    const std::size_t slash = std::min(server.find('/'), server.size());
    std::string_view host = withoutPort(server.substr(0, slash));
    for (std::string_view prefix : {"ftp.", "ssh.", "sftp."}) {
        if (startsWithNoCase(host, prefix) && host.size() > prefix.size()) {
            host.remove_prefix(std::string_view(prefix).size());
            break;
        }
    }
    std::vector<std::string_view> parts = pathParts(server.substr(slash));
    const std::string page = serverPageName(std::string(pageFile));
    for (std::string_view part : pathParts(page))
        parts.push_back(part);
    if (parts.size() > 1 && isWebRootFolder(parts.front()))
        parts.erase(parts.begin());
    std::string address = "https://" + std::string(host);
    for (std::string_view part : parts)
        address += "/" + std::string(part);
    return address;
}

std::string webAddressFromProgramText(std::string_view typed)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char byte : cp437ToUtf8(std::string(typed))) {
        if (byte <= ' ' || byte >= 0x7F || byte == '"' || byte == '\'' || byte == '<' ||
            byte == '>' || byte == '\\' || byte == '`') {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}
