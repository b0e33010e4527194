// The servers' memory: per host and port, whether the server spoke TLS
// (then it must keep doing so) and the certificate the person chose to
// trust. One line per server in a file of the program's own beside the
// settings, owner-only; deleting a line forgets that server.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct KnownServer {
    std::string hostPort;     // "host:port", the host in lower case
    bool spokeTls = false;    // TLS is required from now on
    std::string fingerprint;  // the trusted certificate's, or ""
    std::string pinnedKey;    // its key as "sha256//...", or ""
    bool keepsCertificate() const { return !fingerprint.empty(); }
    bool operator==(const KnownServer&) const = default;
};

// The file in the program's own folder.
std::filesystem::path knownServersFile(const std::filesystem::path& appDataFolder);

// "host:port" for the host part of a server field ("ftp.a.nl", "ftp.a.nl:2121",
// "[::1]:21"): the port 21 when none is given, the host in lower case.
std::string serverKey(std::string_view hostPart);

// The servers of the file; a missing file is an empty list. Lines that
// cannot be read are passed over, and trust whose fields are damaged is
// dropped (the TLS requirement stays).
std::vector<KnownServer> readKnownServers(const std::filesystem::path& file);

// Writes the list atomically, readable by the owner only. False when the
// file could not be written.
bool writeKnownServers(const std::filesystem::path& file, const std::vector<KnownServer>& servers);

// The entry for `hostPort`, when there is one.
std::optional<KnownServer> findKnownServer(const std::vector<KnownServer>& servers,
                                           std::string_view hostPort);

// Adds `server`, or replaces the entry of its host and port.
void rememberServer(std::vector<KnownServer>& servers, const KnownServer& server);
