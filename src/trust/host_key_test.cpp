/*
 * Checks the fingerprints of a real key against what ssh-keygen prints, the MD5 routine against
 * published digests, the verdict for different sets of kept keys, and which forms of type and
 * fingerprint are accepted.
 */
#include "trust/host_key.h"

#include <gtest/gtest.h>

#include "trust/md5.h"
#include "trust/sha256.h"

namespace {

// A host key as ssh-keygen made it, with what `ssh-keygen -l` prints for it.
constexpr char kKeyBase64[] =
    "AAAAC3NzaC1lZDI1NTE5AAAAIBnR27G4lHYCPl+oPC4wVVGZn2T9AgKs5eS4Igd1gyDa";
constexpr char kSha256[] = "SHA256:O8+/SAzTRLty9wNKFhxoQWJLR8uIC3rxJV6wlxAoXMw";
constexpr char kMd5[] = "MD5:53:5e:ee:b3:a8:7e:3b:ca:b5:5d:09:4e:56:26:10:61";

TEST(HostKey, FingerprintsAreThoseSshKeygenPrints)
{
    // The Base64 text holds the whole wire form, type included, and the fingerprints are taken
    // over all of it.
    const auto blob = base64Decode(kKeyBase64);
    ASSERT_TRUE(blob);
    const HostKeyFacts facts = hostKeyFacts("ssh-ed25519", *blob);
    EXPECT_EQ(facts.fingerprint, kSha256);
    EXPECT_EQ(facts.md5, kMd5);
    // Ties the two functions together: what hostKeyFacts writes must be accepted when it is read
    // back.
    EXPECT_TRUE(isHostKeyFingerprint(facts.fingerprint));
}

TEST(HostKey, Md5OfKnownTexts)
{
    // RFC 1321's own examples, around the 56-byte padding edge too.
    const struct {
        std::string text;
        const char* hex;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    // The 80 digits are more than one 64-byte block, so that case also checks the state carried
    // over to the next block.
    for (const auto& c : cases) {
        std::string hex;
        for (const std::uint8_t byte : md5(c.text)) {
            char two[3];
            std::snprintf(two, sizeof two, "%02x", byte);
            hex += two;
        }
        EXPECT_EQ(hex, c.hex) << c.text;
    }
}

TEST(HostKey, VerdictPerKeyType)
{
    const HostKeyFacts key{"ssh-ed25519", kSha256, kMd5};
    // It only has to differ from kSha256, since checkHostKey compares text and decodes nothing.
    const std::string other = "SHA256:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
    const struct {
        std::vector<KeptHostKey> kept;
        HostKeyVerdict verdict;
    } cases[] = {
        {{}, HostKeyVerdict::Unknown},
        {{{"ssh-ed25519", kSha256}}, HostKeyVerdict::Kept},
        {{{"ssh-ed25519", other}}, HostKeyVerdict::Changed},
        // Another type beside it says nothing of this one.
        {{{"ecdsa-sha2-nistp256", other}}, HostKeyVerdict::Unknown},
        {{{"ecdsa-sha2-nistp256", other}, {"ssh-ed25519", kSha256}}, HostKeyVerdict::Kept},
    };
    // The last case has the matching key in second place, so the search must go by type and not
    // stop at the first entry.
    for (const auto& c : cases)
        EXPECT_EQ(checkHostKey(c.kept, key), c.verdict);
}

TEST(HostKey, FormsKeptInTheFile)
{
    EXPECT_TRUE(isHostKeyType("ecdsa-sha2-nistp256"));
    EXPECT_TRUE(isHostKeyType("ssh-ed25519"));
    EXPECT_FALSE(isHostKeyType(""));
    EXPECT_FALSE(isHostKeyType("ssh ed25519"));
    // The first is refused for its length, the next for its prefix.
    EXPECT_FALSE(isHostKeyFingerprint("SHA256:kort"));
    EXPECT_FALSE(isHostKeyFingerprint(kMd5));
}

}  // namespace
