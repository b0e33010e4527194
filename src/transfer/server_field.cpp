/*
 * Splits a server field at its first three slashes and joins the parts again. Empty parts are kept
 * by splitServer() but left out by folders(), which joinServer() builds on, so "host//a" comes
 * back as "host/a".
 */
#include "transfer/server_field.h"

std::vector<std::string> ServerParts::folders() const
{
    std::vector<std::string> names;
    for (const std::string* folder : {&folder1, &folder2, &folder3}) {
        if (!folder->empty())
            names.push_back(*folder);
    }
    return names;
}

ServerParts splitServer(std::string_view server)
{
    ServerParts parts;
    std::string* targets[] = {&parts.host, &parts.folder1, &parts.folder2};
    for (std::string* target : targets) {
        const auto slash = server.find('/');
        // No slash left: the rest is this part, and the later ones stay empty.
        if (slash == std::string_view::npos) {
            *target = std::string(server);
            return parts;
        }
        *target = std::string(server.substr(0, slash));
        server.remove_prefix(slash + 1);
    }
    parts.folder3 = std::string(server);
    return parts;
}

std::string joinServer(const ServerParts& parts)
{
    std::string joined = parts.host;
    for (const std::string& folder : parts.folders())
        joined += "/" + folder;
    return joined;
}
