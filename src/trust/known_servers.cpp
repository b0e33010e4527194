#include "trust/known_servers.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "trust/certificate.h"
#include "platform/files.h"
#include "platform/folders.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHeader =
    "# Wexel Updater: servers die TLS spraken, en vertrouwde certificaten.\r\n"
    "# Per regel: server:poort, tls, vingerafdruk (SHA-256), sleutel.\r\n"
    "# Verwijder de regel van een server om hem te vergeten.\r\n";

constexpr char kNone[] = "-";

std::vector<std::string> wordsOf(std::string_view line)
{
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// A key as serverKey writes it: a host without blanks, ":" and a port.
bool isServerKey(std::string_view key)
{
    const std::size_t colon = key.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == key.size())
        return false;
    const std::string_view port = key.substr(colon + 1);
    return port.size() <= 5 &&
           std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::optional<KnownServer> parseLine(std::string_view line)
{
    const std::vector<std::string> words = wordsOf(line);
    if (words.size() != 4 || !isServerKey(words[0]) ||
        (words[1] != "tls" && words[1] != "geen-tls"))
        return std::nullopt;
    KnownServer server;
    server.hostPort = words[0];
    server.spokeTls = words[1] == "tls";
    if (isFingerprint(words[2]) && isPinnedKey(words[3])) {
        server.fingerprint = words[2];
        server.pinnedKey = words[3];
    }
    return server;
}

}  // namespace

fs::path knownServersFile(const fs::path& appDataFolder)
{
    return ownFilesFolder(appDataFolder) / "servers.txt";
}

std::string serverKey(std::string_view hostPart)
{
    std::string host(hostPart);
    std::string port = "21";
    if (hostPart.starts_with('[')) {
        const std::size_t close = hostPart.find(']');
        if (close != std::string_view::npos) {
            host = hostPart.substr(0, close + 1);
            if (hostPart.substr(close + 1).starts_with(':') && close + 2 < hostPart.size())
                port = hostPart.substr(close + 2);
        }
    } else if (std::count(hostPart.begin(), hostPart.end(), ':') == 1) {
        const std::size_t colon = hostPart.find(':');
        host = hostPart.substr(0, colon);
        if (colon + 1 < hostPart.size())
            port = hostPart.substr(colon + 1);
    } else if (hostPart.find(':') != std::string_view::npos) {
        host = "[" + host + "]";  // a bare IPv6 address
    }
    // "021" and "21" are the same port.
    port.erase(0, std::min(port.find_first_not_of('0'), port.size() - 1));
    for (char& c : host)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return host + ":" + port;
}

std::vector<KnownServer> readKnownServers(const fs::path& file)
{
    std::vector<KnownServer> servers;
    InputFile in;
    if (in.open(file) != 0)
        return servers;
    std::string text;
    char buffer[4096];
    // A line is short; a file far larger than any real list is not ours.
    while (text.size() < (1u << 20)) {
        const std::size_t got = in.read(buffer, sizeof buffer);
        if (got == 0)
            break;
        text.append(buffer, got);
    }
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line(text.data() + start, end - start);
        start = end + 1;
        if (line.starts_with('#'))
            continue;
        if (auto server = parseLine(line))
            rememberServer(servers, *server);
    }
    return servers;
}

bool writeKnownServers(const fs::path& file, const std::vector<KnownServer>& servers)
{
    std::string text(kHeader);
    for (const KnownServer& server : servers) {
        text += server.hostPort + (server.spokeTls ? " tls " : " geen-tls ");
        if (server.keepsCertificate())
            text += server.fingerprint + " " + server.pinnedKey;
        else
            text += std::string(kNone) + " " + kNone;
        text += "\r\n";
    }
    // On Windows the program's own folder inside %APPDATA% may not exist yet.
    return makePrivateFolder(file.parent_path()) &&
           writeFileAtomically(file, text, FileAccess::OwnerOnly);
}

std::optional<KnownServer> findKnownServer(const std::vector<KnownServer>& servers,
                                           std::string_view hostPort)
{
    const auto found = std::find_if(servers.begin(), servers.end(),
                                    [&](const KnownServer& s) { return s.hostPort == hostPort; });
    if (found == servers.end())
        return std::nullopt;
    return *found;
}

void rememberServer(std::vector<KnownServer>& servers, const KnownServer& server)
{
    const auto found = std::find_if(servers.begin(), servers.end(), [&](const KnownServer& s) {
        return s.hostPort == server.hostPort;
    });
    if (found == servers.end())
        servers.push_back(server);
    else
        *found = server;
}
