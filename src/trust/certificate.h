// What the program tells and keeps of a server's certificate, read from the
// certificate itself (DER): the fingerprint people compare, the names it is
// valid for, its dates, and the key that a kept trust is pinned to.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CertificateFacts {
    // SHA-256 of the whole certificate, "AA:BB:..." as other clients and
    // hosting providers show it.
    std::string fingerprint;
    // SHA-256 of the certificate's public key (SubjectPublicKeyInfo) in the
    // form a pinned key takes: "sha256//" + Base64.
    std::string pinnedKey;
    // The DNS names and IP addresses of subjectAltName, else the subject's
    // common name.
    std::vector<std::string> names;
    long long validFrom = 0;   // seconds since 1970, UTC
    long long validUntil = 0;  // idem
    bool selfIssued = false;   // issuer and subject are the same name
    int rsaKeyBits = 0;        // the length of an RSA key; 0 for another kind of key
    // The digest of the issuer's signature when it is a broken one ("MD5",
    // "MD2", "SHA-1"); "" for the others.
    std::string brokenDigest;
};

// Why no browser takes a certificate, whoever vouches for it: the key is
// too short to stay secret, or the signature can be forged.
enum class CertificateWeakness {
    None,
    ShortRsaKey,   // an RSA key under 2048 bits
    BrokenDigest,  // signed over MD5, MD2 or SHA-1
};
inline constexpr int kShortestRsaKeyBits = 2048;

CertificateWeakness certificateWeakness(const CertificateFacts& facts);

// Why a certificate is not trusted.
enum class CertificateProblem {
    UnknownIssuer,  // signed by an authority the system does not know
    SelfSigned,     // signed by itself
    Expired,
    NotYetValid,
    NameMismatch,  // valid, but not for the name the server was reached by
    Changed,       // not the certificate that was kept for this server
    Weak,          // no browser takes it (CertificateWeakness); it cannot be trusted
};

// The facts of a DER certificate; nothing when it cannot be read.
std::optional<CertificateFacts> certificateFacts(std::string_view der);

// The first certificate of a PEM text ("-----BEGIN CERTIFICATE-----"), as DER.
std::optional<std::string> derFromPem(std::string_view pem);

// True when `host` (a name or an IP address, as typed) is one the
// certificate is valid for. A "*." name stands for exactly one label, as
// browsers take it.
bool certificateNamesHost(const CertificateFacts& facts, std::string_view host);

// The problem that the facts alone show, for a certificate that the system
// did not trust: its dates, then its names, then who signed it.
CertificateProblem problemFromFacts(const CertificateFacts& facts, std::string_view host,
                                    long long now);

// True for a fingerprint in the form certificateFacts gives.
bool isFingerprint(std::string_view text);
// True for a pinned key in the form certificateFacts gives.
bool isPinnedKey(std::string_view text);
