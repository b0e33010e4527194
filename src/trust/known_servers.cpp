/*
 * Keeps a list of servers in a text file, with what is remembered about the TLS, certificate and
 * SSH host keys of each. The host and port, in the form serverKey gives them, identify an entry,
 * and lookups compare that text exactly. Reading turns the lines into entries through
 * rememberServer and rememberHostKey, which replace instead of adding a second entry for the same
 * server. Writing rebuilds the whole file from the list, so a caller reads, changes the list in
 * memory and then writes it back.
 */
#include "trust/known_servers.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "core/server_scheme.h"
#include "trust/certificate.h"
#include "platform/files.h"
#include "platform/folders.h"

namespace fs = std::filesystem;

namespace {

// Each header line begins with "#", which readKnownServers skips. Other comments or unreadable
// lines in the file do not survive a rewrite, because only this header and the entries are
// written.
constexpr std::string_view kHeader =
    "# Wexel Updater: servers die TLS spraken, en vertrouwde certificaten.\r\n"
    "# Per regel: server:poort, tls, vingerafdruk (SHA-256), sleutel;\r\n"
    "# of voor SFTP: server:poort, ssh, sleuteltype, vingerafdruk.\r\n"
    "# Verwijder de regels van een server om hem te vergeten.\r\n";

// Fills an empty field, so that a line still splits into the four words parseLine asks for.
constexpr char kNone[] = "-";

std::vector<std::string> wordsOf(std::string_view line)
{
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    // Splitting on white space also removes the "\r" of a Windows line end.
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// A key as serverKey writes it: a host without blanks, ":" and a port.
bool isServerKey(std::string_view key)
{
    // The last colon is the one before the port: "[::1]:21" splits into "[::1]" and "21".
    const std::size_t colon = key.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == key.size())
        return false;
    const std::string_view port = key.substr(colon + 1);
    return port.size() <= 5 &&
           std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); });
}

constexpr char kSshWord[] = "ssh";

// A host key line: "host:port ssh type SHA256:...".
bool readHostKeyLine(const std::vector<std::string>& words, std::vector<KnownServer>& servers)
{
    if (words.size() != 4 || !isServerKey(words[0]) || words[1] != kSshWord ||
        !isHostKeyType(words[2]) || !isHostKeyFingerprint(words[3]))
        return false;
    // Goes through the list rather than returning an entry, because several key lines of one
    // server end up in the same entry.
    rememberHostKey(servers, words[0], {words[2], words[3]});
    return true;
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
    // Fingerprint and key count only as a pair. If either is damaged both stay empty, but spokeTls
    // set above is kept, so a damaged line does not lift the TLS requirement.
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
    // Asked while the scheme is still on the text, since the next line strips it. The branches
    // below replace port only with text that is not empty, so port.size() - 1 further down cannot
    // wrap.
    std::string port = std::to_string(defaultPort(hostPart));
    hostPart = withoutScheme(hostPart);
    std::string host(hostPart);
    if (hostPart.starts_with('[')) {
        const std::size_t close = hostPart.find(']');
        // "[::1]:2121" gives host "[::1]" and port "2121". "[::1]" and "[::1]:" keep the default
        // port.
        if (close != std::string_view::npos) {
            host = hostPart.substr(0, close + 1);
            if (hostPart.substr(close + 1).starts_with(':') && close + 2 < hostPart.size())
                port = hostPart.substr(close + 2);
        }
    } else if (std::count(hostPart.begin(), hostPart.end(), ':') == 1) {
        // Exactly one colon means host and port. With more colons and no brackets the text is
        // taken as an address without a port.
        const std::size_t colon = hostPart.find(':');
        host = hostPart.substr(0, colon);
        if (colon + 1 < hostPart.size())
            port = hostPart.substr(colon + 1);
    } else if (hostPart.find(':') != std::string_view::npos) {
        host = "[" + host + "]";  // a bare IPv6 address
    }
    // "021" and "21" are the same port.
    port.erase(0, std::min(port.find_first_not_of('0'), port.size() - 1));
    // The cast to unsigned char is needed because tolower is undefined for negative values.
    for (char& c : host)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return host + ":" + port;
}

std::vector<KnownServer> readKnownServers(const fs::path& file)
{
    std::vector<KnownServer> servers;
    for (const std::string& line : readSmallFileLines(file)) {
        // readHostKeyLine adds to the list when it succeeds, so this condition does the work for
        // SSH lines. Other lines fall through to parseLine.
        if (line.starts_with('#') || readHostKeyLine(wordsOf(line), servers))
            continue;
        if (auto server = parseLine(line)) {
            // The TLS line beside host key lines read before it.
            if (const auto known = findKnownServer(servers, server->hostPort))
                server->hostKeys = known->hostKeys;
            // Replaces the whole entry, which is why the host keys are copied over first. Of two
            // TLS lines for one server the last one counts.
            rememberServer(servers, *server);
        }
    }
    return servers;
}

bool writeKnownServers(const fs::path& file, const std::vector<KnownServer>& servers)
{
    std::string text(kHeader);
    for (const KnownServer& server : servers) {
        // An SFTP server has no TLS line of its own.
        if (server.spokeTls || server.keepsCertificate() || server.hostKeys.empty()) {
            // An entry without TLS, certificate or host keys is still written, as "geen-tls - -",
            // so it is there again after reading.
            text += server.hostPort + (server.spokeTls ? " tls " : " geen-tls ");
            if (server.keepsCertificate())
                text += server.fingerprint + " " + server.pinnedKey;
            else
                text += std::string(kNone) + " " + kNone;
            text += "\r\n";
        }
        for (const KeptHostKey& key : server.hostKeys)
            text +=
                server.hostPort + " " + kSshWord + " " + key.type + " " + key.fingerprint + "\r\n";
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
    // This is a copy: changes to it reach the list only through rememberServer.
    return *found;
}

// Nothing is merged: the host keys and certificate of an existing entry are lost unless `server`
// carries them.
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

void rememberHostKey(std::vector<KnownServer>& servers, std::string_view hostPort,
                     const KeptHostKey& key)
{
    KnownServer server = findKnownServer(servers, hostPort).value_or(KnownServer{});
    server.hostPort = std::string(hostPort);
    // One key is kept per type. A new key of a known type takes the old one's place, and keys of
    // other types stay.
    const auto found = std::find_if(server.hostKeys.begin(), server.hostKeys.end(),
                                    [&](const KeptHostKey& k) { return k.type == key.type; });
    if (found == server.hostKeys.end())
        server.hostKeys.push_back(key);
    else
        *found = key;
    // `server` is a copy, so without this step the new key would not reach the list.
    rememberServer(servers, server);
}
