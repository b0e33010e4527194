// What the program tells and keeps of an SSH server's host key: its type
// and fingerprints in the forms ssh-keygen -l prints them, and whether a
// kept key of the same type vouches for it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct HostKeyFacts {
    std::string type;         // "ssh-ed25519", "ecdsa-sha2-nistp256", "ssh-rsa", ...
    std::string fingerprint;  // "SHA256:" and unpadded Base64 of the key's SHA-256
    std::string md5;          // "MD5:aa:bb:..." (the old form)
    bool operator==(const HostKeyFacts&) const = default;
};

// A key kept for a server: one per key type, as the same server may show
// another type to another build of the program.
struct KeptHostKey {
    std::string type;
    std::string fingerprint;  // "SHA256:..."
    bool operator==(const KeptHostKey&) const = default;
};

// The facts of a host key as the server sends it (the SSH wire form, which
// starts with its type).
HostKeyFacts hostKeyFacts(std::string_view type, std::string_view blob);

enum class HostKeyVerdict {
    Kept,     // a kept key of this type, and this is it
    Unknown,  // no key of this type is kept (another type may be)
    Changed,  // a key of this type is kept, and this is another one
};

HostKeyVerdict checkHostKey(const std::vector<KeptHostKey>& kept, const HostKeyFacts& key);

// The fingerprint kept for `type`; "" when there is none.
std::string keptFingerprint(const std::vector<KeptHostKey>& kept, std::string_view type);

// True for a key type word and a fingerprint in the forms kept in the file.
bool isHostKeyType(std::string_view text);
bool isHostKeyFingerprint(std::string_view text);
