/*
 * Tests the reading and judging of certificates against fixed PEM texts, whose expected values
 * come from another tool and not from the code under test. factsOf runs a PEM through derFromPem
 * and certificateFacts, and the tests check its result, mostly over tables of cases. They cover
 * the facts themselves, damaged input, host names, the order in which problems are reported, the
 * two text forms, and short keys and broken digests. Validity is judged at times that the tests
 * pass in, so no clock is read and the results do not change with the day.
 */
#include "trust/certificate.h"

#include <gtest/gtest.h>

#include "trust/sha256.h"

namespace {

// Made once with the openssl tool; fingerprints and keys as it shows them
// (openssl x509 -fingerprint -sha256; the public key's SHA-256 in Base64).

// Self-signed, names in subjectAltName: two DNS names (one a wildcard) and
// two IP addresses (IPv4 and IPv6).
constexpr const char* kProviderPem = R"(-----BEGIN CERTIFICATE-----
MIICEDCCAbegAwIBAgIUZX5IQ7DtIN/agm42KzPYZl6sT1AwCgYIKoZIzj0EAwIw
NTERMA8GA1UECgwIUHJvdmlkZXIxIDAeBgNVBAMMF3NoYXJlZC5wcm92aWRlci5l
eGFtcGxlMB4XDTI2MTIxNTEyMDA1NloXDTM2MTIxMjEyMDA1NlowNTERMA8GA1UE
CgwIUHJvdmlkZXIxIDAeBgNVBAMMF3NoYXJlZC5wcm92aWRlci5leGFtcGxlMFkw
EwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAE4K8zPKqABKf1VzsHtx/YYQH5vXZdGggf
HQ3qHiW9GDhTX7ptcwovE3Is3v1mgxuY+jARWGpvRrYLybaBkrQPFKOBpDCBoTAd
BgNVHQ4EFgQURVBpLQNCCGm+lBqLjciR1/8KTvwwHwYDVR0jBBgwFoAURVBpLQNC
CGm+lBqLjciR1/8KTvwwDwYDVR0TAQH/BAUwAwEB/zBOBgNVHREERzBFghdzaGFy
ZWQucHJvdmlkZXIuZXhhbXBsZYISKi5wcm92aWRlci5leGFtcGxlhwTAAAIHhxAg
AQ24AAAAAAAAAAAAAAABMAoGCCqGSM49BAMCA0cAMEQCIFBlF1OzGFtwaqkUAcZJ
4SiWNZr9Lj7BPByIx8hAS0O+AiALV2ylx+xIUYs4mXViN3eHOybYRSvit47S+S98
14mZcQ==
-----END CERTIFICATE-----
)";

// Self-signed, no subjectAltName (the common name counts), valid until 2081
// (a GeneralizedTime).
constexpr const char* kCommonNamePem = R"(-----BEGIN CERTIFICATE-----
MIIBqjCCAU+gAwIBAgIUY8oaNwqITPMpscSmBqtL0GYz+ZQwCgYIKoZIzj0EAwIw
KTELMAkGA1UEBhMCTkwxGjAYBgNVBAMMEWZ0cC5rbGFudC5leGFtcGxlMCAXDTI2
MTIxNTEyMDEwMFoYDzIwODEwOTE3MTIwMTAwWjApMQswCQYDVQQGEwJOTDEaMBgG
A1UEAwwRZnRwLmtsYW50LmV4YW1wbGUwWTATBgcqhkjOPQIBBggqhkjOPQMBBwNC
AATuWkiyLINaueCLWBN7Pw1dwcI0NDClxF8jFTBuFD+hz9mD7eQ13DyJk2Cc2i6m
rYMSIowaa9eoDaGzwz/Z7ZnJo1MwUTAdBgNVHQ4EFgQUOHTTTGSFmh6T92cBAn0H
49JFo8wwHwYDVR0jBBgwFoAUOHTTTGSFmh6T92cBAn0H49JFo8wwDwYDVR0TAQH/
BAUwAwEB/zAKBggqhkjOPQQDAgNJADBGAiEAjLfMn5kbAadddXQF9EyqYcxdLdQB
yA/bSgJnn9/Mf6UCIQCec6S6jXWZyzRN/uKBGPUROhiAQAvyGMnTm2qdovoa9w==
-----END CERTIFICATE-----
)";

// Signed by the first (an RSA key), valid for 30 days.
constexpr const char* kIssuedPem = R"(-----BEGIN CERTIFICATE-----
MIICfzCCAiSgAwIBAgIUBe1IiDuRs6k6KWsfrG1tl4uOBmQwCgYIKoZIzj0EAwIw
NTERMA8GA1UECgwIUHJvdmlkZXIxIDAeBgNVBAMMF3NoYXJlZC5wcm92aWRlci5l
eGFtcGxlMB4XDTI2MTIxNTEyMDEwMVoXDTI3MDExNDEyMDEwMVowHDEaMBgGA1UE
AwwRd3d3LmtsYW50LmV4YW1wbGUwggEiMA0GCSqGSIb3DQEBAQUAA4IBDwAwggEK
AoIBAQCmEaTyqHC5tlVJjn5TLVTM0kunbn9Wnaior2KzQfwu6Hu29d6MQsT+Mw/j
ff9Mc+VoZosL/Dcgq8HUMUxmgKkwEr75RPbkJLlPQhN97zxOnffrIE4tnBk5Mx2u
fI+wQ6KCWO54Z7bZw9yMsf1OlmLcgzpwv5hRivlPHUyEmYig+AbRY9vFvN2bil0W
PKRSroYVRfXss+7atRV4SlbGJh/W/44L4tx0knBuUC8q8lHkVS0V2dIyOAHYuEzb
LpN1nS+df6++EnFyiRFRX7LTrpFpQn9LGr8jsTIS7yQ4igYah9I8UIYeKXAwvebV
+zBHWJ77Gwtu7kiHvN/6QN+RXPQ9AgMBAAGjYDBeMBwGA1UdEQQVMBOCEXd3dy5r
bGFudC5leGFtcGxlMB0GA1UdDgQWBBQo9NR8ojfECcVmQ/SzvVeJ35qUgDAfBgNV
HSMEGDAWgBRFUGktA0IIab6UGouNyJHX/wpO/DAKBggqhkjOPQQDAgNJADBGAiEA
rk1vW/7xhEwBh8EHpkzffUl5uiMJ0p2HMNQRwGLYdkUCIQDYCbbucaOdBBylj+2U
35PSLSj6TJhqm6lPKDjyb+8Caw==
-----END CERTIFICATE-----
)";

// Uses EXPECT and fallback values, so an unreadable certificate fails the test without ending it:
// the caller gets default facts, with an empty fingerprint. ASSERT cannot stand here, as it needs
// a function that returns void.
CertificateFacts factsOf(const char* pem)
{
    const auto der = derFromPem(pem);
    EXPECT_TRUE(der.has_value());
    const auto facts = certificateFacts(der.value_or(""));
    EXPECT_TRUE(facts.has_value());
    return facts.value_or(CertificateFacts{});
}

// Weak ones, made the same way (openssl req -x509 with -sha1, -md5 or
// -sigopt rsa_padding_mode:pss).

// An RSA-1024 key, signed over SHA-1.
constexpr const char* kRsa1024Sha1Pem = R"(-----BEGIN CERTIFICATE-----
MIIB9DCCAV2gAwIBAgIUIuYzFQulfmS3C9PPdy6c06l7VxcwDQYJKoZIhvcNAQEF
BQAwDDEKMAgGA1UEAwwBdzAeFw0yNjEyMTcxNTQyNTBaFw0zNjEyMTQxNTQyNTBa
MAwxCjAIBgNVBAMMAXcwgZ8wDQYJKoZIhvcNAQEBBQADgY0AMIGJAoGBANQYUPU0
jkEL43vJI1rKRi6tZeiKoo+hFDAzX5M69IEnjJeBiVfYcFKrMNoyq8QTUXSnUaZI
7v8dvyTYjfM5t3Hnd3H5Bzr5PeVP2kkAbzbmDjWM1ZSKl3+dirrQCcr0gtFOSFWS
Neqq+WXlIcq4HvCkfnyZC0Oc1rPbn3r3oaRTAgMBAAGjUzBRMB0GA1UdDgQWBBQj
YBU0RVwNxxXPBe4UpFWPwOicoDAfBgNVHSMEGDAWgBQjYBU0RVwNxxXPBe4UpFWP
wOicoDAPBgNVHRMBAf8EBTADAQH/MA0GCSqGSIb3DQEBBQUAA4GBABv8wbc7XSFs
pEjh9pvIfnk72kijWXIh9mc9XztIAaunkcnLfzbhreGp18IqCQALCHc9HBbbUU4D
Movg8xOKeNhK/1WaDJ1oORatwv8dAPOyrGf3xkP7I7wQWqzpq73YLL80S9zHY1GS
FOTYPp1wUSy4q6p/tChoXo2lkMQXcOpv
-----END CERTIFICATE-----
)";

// The same key, signed over MD5.
constexpr const char* kRsa1024Md5Pem = R"(-----BEGIN CERTIFICATE-----
MIIB9DCCAV2gAwIBAgIUAkaRYqBsUTK0HmgVK82xBmEUNu4wDQYJKoZIhvcNAQEE
BQAwDDEKMAgGA1UEAwwBdzAeFw0yNjEyMTcxNTQyNTBaFw0zNjEyMTQxNTQyNTBa
MAwxCjAIBgNVBAMMAXcwgZ8wDQYJKoZIhvcNAQEBBQADgY0AMIGJAoGBANQYUPU0
jkEL43vJI1rKRi6tZeiKoo+hFDAzX5M69IEnjJeBiVfYcFKrMNoyq8QTUXSnUaZI
7v8dvyTYjfM5t3Hnd3H5Bzr5PeVP2kkAbzbmDjWM1ZSKl3+dirrQCcr0gtFOSFWS
Neqq+WXlIcq4HvCkfnyZC0Oc1rPbn3r3oaRTAgMBAAGjUzBRMB0GA1UdDgQWBBQj
YBU0RVwNxxXPBe4UpFWPwOicoDAfBgNVHSMEGDAWgBQjYBU0RVwNxxXPBe4UpFWP
wOicoDAPBgNVHRMBAf8EBTADAQH/MA0GCSqGSIb3DQEBBAUAA4GBAFbbfa3dONA2
JKPspskQs+2LEiSYolxcZUiM4sRjQP+ljHKBv7gxcNFb/uxn0g1KmEmjclv7EQeS
jLFgPen8GSpED0QlfqEYO5PlzyXd+jMePBDhYdpNs3pX8pEQV0tgVKNsq9A5Br4X
vo2UVA64+G+BkHdQs+Kh9A0TdIs7x+Bg
-----END CERTIFICATE-----
)";

// RSA-PSS with its hash left to the default, SHA-1.
constexpr const char* kPssSha1Pem = R"(-----BEGIN CERTIFICATE-----
MIIB/jCCAWKgAwIBAgIUP/+Pui+p7YJyxgL84b3BizgLUskwEgYJKoZIhvcNAQEK
MAWiAwIBajAMMQowCAYDVQQDDAF3MB4XDTI2MTIxNzE1NDI1MFoXDTM2MTIxNDE1
NDI1MFowDDEKMAgGA1UEAwwBdzCBnzANBgkqhkiG9w0BAQEFAAOBjQAwgYkCgYEA
1BhQ9TSOQQvje8kjWspGLq1l6Iqij6EUMDNfkzr0gSeMl4GJV9hwUqsw2jKrxBNR
dKdRpkju/x2/JNiN8zm3ced3cfkHOvk95U/aSQBvNuYONYzVlIqXf52KutAJyvSC
0U5IVZI16qr5ZeUhyrge8KR+fJkLQ5zWs9ufevehpFMCAwEAAaNTMFEwHQYDVR0O
BBYEFCNgFTRFXA3HFc8F7hSkVY/A6JygMB8GA1UdIwQYMBaAFCNgFTRFXA3HFc8F
7hSkVY/A6JygMA8GA1UdEwEB/wQFMAMBAf8wEgYJKoZIhvcNAQEKMAWiAwIBagOB
gQAUpu1qEwdDdUop1uFL38DpnByQYV6MKATCeGKTEKeeRoQ6WAcA4AAxM2HgSTf5
BGmI44SjGWiJCvNoUr3hPb84ud9+lvOJ0QvyvRndGd9qbvg8s60VOtZ0qz49YlLD
o8Kah/wN6p+hW/dIFe5RiPn/aYeOxi2G7LfWpHnnfXFgOw==
-----END CERTIFICATE-----
)";

// RSA-PSS over SHA-256.
constexpr const char* kPssSha256Pem = R"(-----BEGIN CERTIFICATE-----
MIICXDCCAZGgAwIBAgIULn9LiCQZThfd2Pw6bL8ExHdtRhEwQQYJKoZIhvcNAQEK
MDSgDzANBglghkgBZQMEAgEFAKEcMBoGCSqGSIb3DQEBCDANBglghkgBZQMEAgEF
AKIDAgFeMAwxCjAIBgNVBAMMAXcwHhcNMjYxMjE3MTU0MjUwWhcNMzYxMjE0MTU0
MjUwWjAMMQowCAYDVQQDDAF3MIGfMA0GCSqGSIb3DQEBAQUAA4GNADCBiQKBgQDU
GFD1NI5BC+N7ySNaykYurWXoiqKPoRQwM1+TOvSBJ4yXgYlX2HBSqzDaMqvEE1F0
p1GmSO7/Hb8k2I3zObdx53dx+Qc6+T3lT9pJAG825g41jNWUipd/nYq60AnK9ILR
TkhVkjXqqvll5SHKuB7wpH58mQtDnNaz259696GkUwIDAQABo1MwUTAdBgNVHQ4E
FgQUI2AVNEVcDccVzwXuFKRVj8DonKAwHwYDVR0jBBgwFoAUI2AVNEVcDccVzwXu
FKRVj8DonKAwDwYDVR0TAQH/BAUwAwEB/zBBBgkqhkiG9w0BAQowNKAPMA0GCWCG
SAFlAwQCAQUAoRwwGgYJKoZIhvcNAQEIMA0GCWCGSAFlAwQCAQUAogMCAV4DgYEA
qS4wmGycUi3oQ11hwPcIfQpZN5RrDN8IloRdY2dI9QcNf9x2R7AGYy33Gs9SA9qD
+kUVz77YHLHmG+iS9T3ADN/1AiN1qutHwFqvpoj6CcaHiFfO/AAaRqNlxTBm3yAP
hoa8BN+IJ6cPNL+GKafGD6EmfDKHchJq0vygmTF+IYM=
-----END CERTIFICATE-----
)";

// A P-256 key, signed with ECDSA over SHA-1.
constexpr const char* kEcSha1Pem = R"(-----BEGIN CERTIFICATE-----
MIIBazCCARKgAwIBAgIUWmoH9+Y2ItotkJnXQkceq5iwQEswCQYHKoZIzj0EATAM
MQowCAYDVQQDDAF3MB4XDTI2MTIxNzE1NDI1MFoXDTM2MTIxNDE1NDI1MFowDDEK
MAgGA1UEAwwBdzBZMBMGByqGSM49AgEGCCqGSM49AwEHA0IABKxocbxvyDgqoIMG
vEt0En8BBqSV9M7CLDmWcudEkj23Fig8nctXLuQB6YQIKuy/APDN3g6sOopwwnpR
JXVG7tyjUzBRMB0GA1UdDgQWBBT8ohyf4hj+IY2Q4rsC2kGFIpMUuzAfBgNVHSME
GDAWgBT8ohyf4hj+IY2Q4rsC2kGFIpMUuzAPBgNVHRMBAf8EBTADAQH/MAkGByqG
SM49BAEDSAAwRQIhAPiUtgJNleji94M58Tg6T06om/2NxNqtqt0Fuwiq9IQTAiAS
ZH8zlozF6JvyCPScDK7hr1jwSOGVamHREEyfKT/BUg==
-----END CERTIFICATE-----
)";

}  // namespace

TEST(CertificateFacts, ReadAsOtherToolsShowThem)
{
    struct Case {
        const char* pem;
        const char* fingerprint;
        const char* pinnedKey;
        std::vector<std::string> names;
        long long validFrom;
        long long validUntil;
        bool selfIssued;
    };
    // The first row has all its names from subjectAltName, in the order of the extension, with the
    // addresses turned into text. The second falls back to the common name; its end, 3525336060,
    // does not fit a signed 32-bit number, and a two-digit year 81 would have been read as 1981.
    // The dates of the third lie 2592000 seconds apart, which is 30 days, and it is the one row
    // whose issuer is another name.
    const Case cases[] = {
        {kProviderPem,
         "80:04:34:0B:06:92:7F:48:0C:4D:9F:96:41:91:C5:CC:13:66:24:E5:C6:15:CE:C1:C2:06:69:B7:"
         "FE:B1:F8:0D",
         "sha256//LL9drad7VyZFv853LkucUbEQA6V6BbJjc7py/a8hGnU=",
         {"shared.provider.example", "*.provider.example", "192.0.2.7", "2001:db8::1"},
         1797336056,
         2112696056,
         true},
        {kCommonNamePem,
         "CF:47:F0:14:FE:99:CB:08:FF:D0:1E:F7:39:43:09:F1:38:D4:29:D2:8D:C0:A3:E4:EB:A0:94:01:"
         "5C:50:C1:E5",
         "sha256//inauf6Iycz1tUhrrUcMrMvO8YM6eDMD1fz4+MOLw1IE=",
         {"ftp.klant.example"},
         1797336060,
         3525336060,
         true},
        {kIssuedPem,
         "C6:8C:BF:A3:23:B0:22:28:91:A0:A5:5A:CB:11:BF:6B:55:FD:CF:C3:20:FD:A1:36:5A:67:69:41:"
         "50:99:4A:C8",
         "sha256//rv/uLRwUX+Jb65i/U/S0bjzClc6EnEtrMHHMGKzSs/M=",
         {"www.klant.example"},
         1797336061,
         1799928061,
         false},
    };
    for (const Case& c : cases) {
        const CertificateFacts facts = factsOf(c.pem);
        EXPECT_EQ(facts.fingerprint, c.fingerprint);
        // Ties the two ends together: what certificateFacts writes must pass the form check.
        EXPECT_TRUE(isFingerprint(facts.fingerprint));
        EXPECT_EQ(facts.pinnedKey, c.pinnedKey);
        EXPECT_TRUE(isPinnedKey(facts.pinnedKey));
        EXPECT_EQ(facts.names, c.names);
        EXPECT_EQ(facts.validFrom, c.validFrom);
        EXPECT_EQ(facts.validUntil, c.validUntil);
        EXPECT_EQ(facts.selfIssued, c.selfIssued);
    }
}

TEST(CertificateFacts, DamagedCertificatesAreRefusedWithoutHarm)
{
    // value() throws when the decoding fails, so the loops below cannot run over an empty text and
    // pass.
    const std::string der = derFromPem(kProviderPem).value();
    // Every cut-off version, and every byte flipped: never a crash or a read
    // past the end (the sanitizer build checks that), and a cut-off one is
    // never taken for a whole certificate.
    for (std::size_t size = 0; size < der.size(); ++size)
        EXPECT_FALSE(certificateFacts(der.substr(0, size)).has_value()) << size;
    for (std::size_t at = 0; at < der.size(); ++at) {
        std::string damaged = der;
        // XOR with 0xFF turns over all eight bits, so the byte is sure to differ: 0x30 becomes
        // 0xCF, and at index 0 the text no longer begins with a sequence.
        damaged[at] = static_cast<char>(damaged[at] ^ 0xFF);
        const auto facts = certificateFacts(damaged);
        // A flipped byte may leave the structure readable, in the signature for instance, so a
        // result is allowed here. Its fingerprint then has to differ, since it covers the whole
        // encoding.
        if (facts) {
            EXPECT_NE(facts->fingerprint, factsOf(kProviderPem).fingerprint);
        }
    }
    EXPECT_FALSE(derFromPem("no certificate here").has_value());
    // "Zm9v" is good Base64, so it is the missing end marker that makes this one fail.
    EXPECT_FALSE(derFromPem("-----BEGIN CERTIFICATE-----\nZm9v").has_value());
}

TEST(CertificateFacts, NamesTheHostAsBrowsersDo)
{
    // This certificate lists an exact name, a wildcard and both kinds of address, so one set of
    // facts serves all the cases.
    const CertificateFacts facts = factsOf(kProviderPem);
    struct Case {
        const char* host;
        bool named;
    };
    const Case cases[] = {
        {"shared.provider.example", true},
        {"SHARED.Provider.example", true},  // names know no case
        {"www.provider.example", true},     // the wildcard, one label
        {"provider.example", false},        // not the wildcard's own domain
        {"a.b.provider.example", false},    // not two labels
        {"192.0.2.7", true},
        {"[2001:db8::1]", true},
        {"2001:db8::1", true},
        {"ftp.klant.example", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(certificateNamesHost(facts, c.host), c.named) << c.host;
}

TEST(CertificateFacts, ProblemFromTheFactsAlone)
{
    // One certificate issued under its own name and one issued by another, since the last step of
    // problemFromFacts depends on just that.
    const CertificateFacts selfSigned = factsOf(kProviderPem);
    const CertificateFacts issued = factsOf(kIssuedPem);
    // Lies within both periods: 1797336061 + 1000 = 1797337061 comes after the start of either
    // certificate and before the earlier end, 1799928061.
    const long long during = issued.validFrom + 1000;
    struct Case {
        const CertificateFacts* facts;
        const char* host;
        long long now;
        CertificateProblem problem;
    };
    // The first two rows pass the dates and the names, "ftp.provider.example" through the
    // wildcard, and so reach the question of who issued the certificate. One second past either
    // end is enough to change the answer, since the ends themselves still count as valid.
    const Case cases[] = {
        {&issued, "www.klant.example", during, CertificateProblem::UnknownIssuer},
        {&selfSigned, "ftp.provider.example", during, CertificateProblem::SelfSigned},
        {&issued, "ftp.klant.example", during, CertificateProblem::NameMismatch},
        {&issued, "www.klant.example", issued.validUntil + 1, CertificateProblem::Expired},
        {&issued, "www.klant.example", issued.validFrom - 1, CertificateProblem::NotYetValid},
        // Expired weighs more than a name that does not match.
        {&issued, "ftp.klant.example", issued.validUntil + 1, CertificateProblem::Expired},
    };
    for (const Case& c : cases)
        EXPECT_EQ(problemFromFacts(*c.facts, c.host, c.now), c.problem) << c.host;
}

TEST(CertificateFacts, FingerprintAndKeyForms)
{
    const std::string good = factsOf(kIssuedPem).fingerprint;
    std::string lower = good;
    // The fingerprint starts with "C6", so this changes nothing but the case of one digit.
    lower[0] = 'c';
    // In turn: 94 characters instead of 95, 98 characters, the right length with a lower-case
    // digit, and no text at all.
    for (const std::string& text : {good.substr(1), good + ":00", lower, std::string()})
        EXPECT_FALSE(isFingerprint(text)) << text;
    const std::string key = factsOf(kIssuedPem).pinnedKey;
    // The first keeps 40 of the 44 Base64 characters, the second has the full digest behind
    // another prefix, and the third is four characters too long. substr(8) cuts off "sha256//".
    for (const std::string& text :
         {key.substr(0, key.size() - 4), "sha1//" + key.substr(8), key + "AAAA", std::string()})
        EXPECT_FALSE(isPinnedKey(text)) << text;
}

// What no browser takes, whoever vouches for it: the key's length and the
// signature's digest as the certificate holds them.
TEST(CertificateFacts, WeakKeysAndDigestsAreSeen)
{
    struct Case {
        const char* name;
        const char* pem;
        int rsaKeyBits;
        const char* brokenDigest;
        CertificateWeakness weakness;
    };
    // The first four rows have 1024-bit keys, so ShortRsaKey is expected even where the digest is
    // broken too; the facts still name that digest. The two RSA-PSS rows differ in their
    // parameters, which shows that the hash is read from there. For the ECDSA rows the key length
    // is 0, which must not pass for a short key. In the RSA 2048 row the digest belongs to the
    // issuer's ECDSA signature, not to the certificate's own key.
    const Case cases[] = {
        {"RSA 1024, SHA-1", kRsa1024Sha1Pem, 1024, "SHA-1", CertificateWeakness::ShortRsaKey},
        {"RSA 1024, MD5", kRsa1024Md5Pem, 1024, "MD5", CertificateWeakness::ShortRsaKey},
        {"PSS, default hash", kPssSha1Pem, 1024, "SHA-1", CertificateWeakness::ShortRsaKey},
        {"PSS, SHA-256", kPssSha256Pem, 1024, "", CertificateWeakness::ShortRsaKey},
        {"ECDSA, SHA-1", kEcSha1Pem, 0, "SHA-1", CertificateWeakness::BrokenDigest},
        {"RSA 2048, ECDSA SHA-256", kIssuedPem, 2048, "", CertificateWeakness::None},
        {"ECDSA, SHA-256", kProviderPem, 0, "", CertificateWeakness::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CertificateFacts facts = factsOf(c.pem);
        // Default facts have key length 0 and no digest, just what the last row expects, so
        // without this stop an unreadable certificate would match that row's values.
        ASSERT_FALSE(facts.fingerprint.empty());
        EXPECT_EQ(facts.rsaKeyBits, c.rsaKeyBits);
        EXPECT_EQ(facts.brokenDigest, c.brokenDigest);
        EXPECT_EQ(certificateWeakness(facts), c.weakness);
    }
    // Facts made by hand, with no digest, so that the key length alone decides: 2047 is short,
    // while 2048, the limit itself, is allowed.
    CertificateFacts edge;
    edge.rsaKeyBits = kShortestRsaKeyBits - 1;
    EXPECT_EQ(certificateWeakness(edge), CertificateWeakness::ShortRsaKey);
    edge.rsaKeyBits = kShortestRsaKeyBits;
    EXPECT_EQ(certificateWeakness(edge), CertificateWeakness::None);
}
