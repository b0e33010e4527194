// The servers' memory: per host and port, whether the server spoke TLS
// (then it must keep doing so), the certificate the person chose to trust
// and the SSH host keys kept, one per key type. One line per server and one
// per host key in a file of the program's own beside the settings,
// owner-only; deleting a server's lines forgets that server.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "trust/host_key.h"

struct KnownServer {
    std::string hostPort;                 // "host:port", the host in lower case
    bool spokeTls = false;                // TLS is required from now on
    std::string fingerprint;              // the trusted certificate's, or ""
    std::string pinnedKey;                // its key as "sha256//...", or ""
    std::vector<KeptHostKey> hostKeys{};  // SFTP: the host keys kept, one per type
    bool keepsCertificate() const { return !fingerprint.empty(); }
    bool operator==(const KnownServer&) const = default;
};

// The file in the program's own folder.
std::filesystem::path knownServersFile(const std::filesystem::path& appDataFolder);

// "host:port" for the host part of a server field ("ftp.a.nl", "ftp.a.nl:2121",
// "[::1]:21", "sftp://ssh.a.nl"): the port 21 when none is given (22 after
// "sftp://"), the host in lower case.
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

// Keeps `key` for `hostPort`, beside its kept keys of other types.
void rememberHostKey(std::vector<KnownServer>& servers, std::string_view hostPort,
                     const KeptHostKey& key);
