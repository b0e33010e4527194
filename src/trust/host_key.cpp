/*
 * Derives the printable fingerprints of a host key, compares them with the keys kept for a server,
 * and checks the form of kept entries. A key goes through hostKeyFacts first; checkHostKey then
 * looks up its type and compares only the SHA-256 text, never the MD5 one.
 */
#include "trust/host_key.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "trust/md5.h"
#include "trust/sha256.h"

HostKeyFacts hostKeyFacts(std::string_view type, std::string_view blob)
{
    HostKeyFacts facts;
    facts.type = std::string(type);
    const Sha256Digest digest = sha256(blob);
    std::string encoded =
        base64Encode(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
    // ssh-keygen prints it without the "=" padding.
    encoded.erase(encoded.find_last_not_of('=') + 1);
    facts.fingerprint = "SHA256:" + encoded;
    facts.md5 = "MD5";
    for (const std::uint8_t byte : md5(blob)) {
        // Room for the colon, two digits and the closing null.
        char hex[4];
        std::snprintf(hex, sizeof hex, ":%02x", byte);
        facts.md5 += hex;
    }
    return facts;
}

std::string keptFingerprint(const std::vector<KeptHostKey>& kept, std::string_view type)
{
    // With two entries of one type the first decides.
    const auto found = std::find_if(kept.begin(), kept.end(),
                                    [&](const KeptHostKey& k) { return k.type == type; });
    return found == kept.end() ? "" : found->fingerprint;
}

HostKeyVerdict checkHostKey(const std::vector<KeptHostKey>& kept, const HostKeyFacts& key)
{
    const std::string fingerprint = keptFingerprint(kept, key.type);
    // An entry kept with an empty fingerprint also ends here, as if there were none.
    if (fingerprint.empty())
        return HostKeyVerdict::Unknown;
    return fingerprint == key.fingerprint ? HostKeyVerdict::Kept : HostKeyVerdict::Changed;
}

bool isHostKeyType(std::string_view text)
{
    return !text.empty() && text.size() <= 64 && std::all_of(text.begin(), text.end(), [](char c) {
        // isalnum is undefined for negative values, which a plain char above 127 can be.
        const auto u = static_cast<unsigned char>(c);
        return std::isalnum(u) || c == '-' || c == '@' || c == '.';
    });
}

bool isHostKeyFingerprint(std::string_view text)
{
    constexpr std::string_view kPrefix = "SHA256:";
    if (!text.starts_with(kPrefix) || text.size() != kPrefix.size() + 43)
        return false;
    // The "=" removed by hostKeyFacts is put back to make 44 characters, whole groups of four.
    const auto digest = base64Decode(std::string(text.substr(kPrefix.size())) + "=");
    return digest && digest->size() == 32;
}
