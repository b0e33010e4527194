// The Dutch texts of a refused certificate: the reason, the lines command-
// line mode writes on standard error, and the rows of the trust page.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "trust/certificate.h"

// Everything the person is told about one refused certificate.
struct CertificateRefusal {
    std::string server;  // the host part of the profile's server field, as typed
    CertificateProblem problem = CertificateProblem::UnknownIssuer;
    std::optional<CertificateFacts> certificate;  // missing when it could not be read
    std::string keptFingerprint;                  // the one trusted before, when there is one
};

// "onbekende uitgever", "zelfondertekend", ...
std::string_view problemText(CertificateProblem problem);

// A date as "15-12-2026" (UTC).
std::string dutchDate(long long secondsSince1970);

// The lines for standard error after the message: the reason, the names
// the certificate is valid for, its dates and fingerprint.
std::vector<std::string> certificateConsoleLines(const CertificateRefusal& refusal);

// The trust page from row 1 to 22, each row 72 characters: the server, the
// reason, the names (with the hint to use one of them as the server where
// the server's own name is not among them), the dates, the fingerprint, a
// line when a kept certificate changed, and "Vertrouwen? (j/n)". Without a
// certificate there is nothing to trust, and a weak one (what makes it weak
// shown) no browser takes: then the page only tells and waits.
std::vector<std::string> trustPageRows(const CertificateRefusal& refusal);

// True when the page is a warning: the certificate differs from the one
// trusted before. Its first line (row 3) is kChangedHeading.
bool trustPageWarns(const CertificateRefusal& refusal);
inline constexpr const char* kChangedHeading =
    "LET OP: het certificaat van deze server is veranderd!";
