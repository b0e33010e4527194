// The Dutch texts of an SSH host key that is not kept: the lines on
// standard error and the rows of the trust page.
#pragma once

#include <string>
#include <vector>

#include "trust/host_key.h"

// Everything the person is told about one host key.
struct HostKeyRefusal {
    std::string server;           // the host part of the server field, as typed
    HostKeyFacts key;             // the server's key
    std::string keptFingerprint;  // the kept key of the same type, when it differs
    bool changed() const { return !keptFingerprint.empty(); }
};

// The server, the key type, both fingerprints; for a changed key the kept
// one and what to do.
std::vector<std::string> hostKeyConsoleLines(const HostKeyRefusal& refusal);

// The trust page from row 1 to 22, each row 72 characters. An unknown key
// ends with "Vertrouwen? (j/n)"; a changed one cannot be trusted here: the
// page tells why and waits for a key.
std::vector<std::string> hostKeyTrustPageRows(const HostKeyRefusal& refusal);
