/*
 * Checks the console lines and the trust page against refusals derived from one sample.
 * providerRefusal builds a certificate whose names do not cover the server; each test copies it,
 * alters the fields it is about and looks for texts in the result. One test compares the console
 * lines in full, the others mostly search with holds. Page tests also check the number of rows,
 * and two of them the width of each row.
 */
#include "trust/certificate_texts.h"

#include <gtest/gtest.h>

namespace {

// Both are 32 hex pairs with colons, 95 characters, so the page splits them over two rows. They
// need only differ from each other to stand for a change.
const std::string kFingerprint =
    "80:04:34:0B:06:92:7F:48:0C:4D:9F:96:41:91:C5:CC:13:66:24:E5:C6:15:CE:C1:C2:06:69:B7:FE:B1:"
    "F8:0D";
const std::string kOtherFingerprint =
    "C6:8C:BF:A3:23:B0:22:28:91:A0:A5:5A:CB:11:BF:6B:55:FD:CF:C3:20:FD:A1:36:5A:67:69:41:50:99:"
    "4A:C8";

// The plain case: only the name fails, nothing was kept before and the certificate is not weak.
// The port in the server has to be left out before names are compared.
CertificateRefusal providerRefusal()
{
    CertificateFacts facts;
    facts.fingerprint = kFingerprint;
    facts.names = {"shared.provider.example", "*.provider.example"};
    facts.validFrom = 1797336056;   // 15-12-2026
    facts.validUntil = 2112696056;  // 12-12-2036
    // The validity spans 3650 days. The leap days of 2028, 2032 and 2036 make it end on the 12th
    // instead of the 15th.
    return {"ftp.klant.example:2121", CertificateProblem::NameMismatch, facts, ""};
}

bool holds(const std::vector<std::string>& lines, const std::string& text)
{
    // Searches each line on its own, so a text that runs over two rows is not found. That is why
    // the tests look for a fingerprint in halves.
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

}  // namespace

TEST(CertificateTexts, ConsoleLinesNameReasonNamesAndFingerprint)
{
    // The whole list is compared, so a line too many or in another order fails as well. There is
    // no "Zwak:" or "Eerder vertrouwd:" line, as the sample is neither weak nor kept.
    const std::vector<std::string> expected = {
        "Server: ftp.klant.example:2121",
        "Reden: naam komt niet overeen",
        "Geldig voor: shared.provider.example, *.provider.example",
        "Gebruik een van deze namen als server in het profiel.",
        "Geldig van 15-12-2026 tot 12-12-2036",
        "Vingerafdruk (SHA-256): " + kFingerprint,
        "Vertrouwen kan in het venster: start Wexel zonder argumenten, Home.",
    };
    EXPECT_EQ(certificateConsoleLines(providerRefusal()), expected);

    // A name that the certificate holds: no hint. A kept one that changed: both.
    CertificateRefusal changed = providerRefusal();
    changed.server = "www.provider.example";
    // With this problem the hint is already ruled out, and the other fingerprint kept below rules
    // it out once more.
    changed.problem = CertificateProblem::Changed;
    changed.keptFingerprint = kOtherFingerprint;
    const auto lines = certificateConsoleLines(changed);
    EXPECT_FALSE(holds(lines, "Gebruik een van deze namen"));
    EXPECT_TRUE(holds(lines, "Reden: ander certificaat dan eerder vertrouwd"));
    EXPECT_TRUE(holds(lines, "Eerder vertrouwd: " + kOtherFingerprint));

    CertificateRefusal unread = providerRefusal();
    // Without a certificate there is no fingerprint to remember, so the page may tell the reason
    // but must not ask for trust.
    unread.certificate.reset();
    EXPECT_TRUE(holds(certificateConsoleLines(unread), "kon niet worden gelezen"));
    const auto page = trustPageRows(unread);
    EXPECT_TRUE(holds(page, "kon niet worden gelezen"));
    EXPECT_FALSE(holds(page, "Vertrouwen?"));
}

TEST(CertificateTexts, EveryProblemHasItsDutchReason)
{
    const std::pair<CertificateProblem, const char*> cases[] = {
        {CertificateProblem::UnknownIssuer, "onbekende uitgever"},
        {CertificateProblem::SelfSigned, "zelfondertekend"},
        {CertificateProblem::Expired, "verlopen"},
        {CertificateProblem::NotYetValid, "nog niet geldig"},
        {CertificateProblem::NameMismatch, "naam komt niet overeen"},
        {CertificateProblem::Changed, "ander certificaat dan eerder vertrouwd"},
        {CertificateProblem::Weak, "zwak certificaat"},
    };
    // Only the problems listed above are checked, so a new enumerator needs its own entry there.
    for (const auto& [problem, text] : cases)
        EXPECT_EQ(problemText(problem), text);
}

TEST(CertificateTexts, TrustPageFillsTheWindowAndEndsWithTheQuestion)
{
    CertificateRefusal changed = providerRefusal();
    // The problem stays NameMismatch. The warning has to come from the two fingerprints alone, and
    // it also takes the name hint away.
    changed.keptFingerprint = kOtherFingerprint;
    for (const CertificateRefusal& refusal : {providerRefusal(), changed}) {
        const auto rows = trustPageRows(refusal);
        ASSERT_EQ(rows.size(), 22u);
        for (const std::string& row : rows)
            EXPECT_EQ(row.size(), 72u) << row;
        // Four blanks, the 7 characters of the label and 11 more blanks put the value in column
        // 23.
        EXPECT_TRUE(holds(rows, "    Server:           ftp.klant.example:2121"));
        EXPECT_TRUE(holds(rows, "    Reden:            naam komt niet overeen"));
        EXPECT_TRUE(holds(rows, "shared.provider.example, *.provider.example"));
        // One loop serves both refusals: the hint belongs to the one without a kept fingerprint,
        // the "Eerder vertrouwd:" rows to the other.
        EXPECT_EQ(holds(rows, "(gebruik die naam als FTP-server)"),
                  refusal.keptFingerprint.empty());
        EXPECT_TRUE(holds(rows, "15-12-2026 tot 12-12-2036"));
        // The fingerprint over two rows of 16 bytes.
        EXPECT_TRUE(holds(rows, "Vingerafdruk:     " + kFingerprint.substr(0, 47)));
        EXPECT_TRUE(holds(rows, kFingerprint.substr(48)));
        EXPECT_EQ(holds(rows, "Eerder vertrouwd: " + kOtherFingerprint.substr(0, 47)),
                  !refusal.keptFingerprint.empty());
        EXPECT_TRUE(holds(rows, "Vertrouwen? (j/n)"));
    }
}

TEST(CertificateTexts, ManyNamesAreCountedWhereTheyDoNotFit)
{
    CertificateRefusal refusal = providerRefusal();
    refusal.certificate->names.clear();
    for (int i = 0; i < 60; ++i)
        refusal.certificate->names.push_back("klant" + std::to_string(i) + ".provider.example");
    // Now 61 names. Rows of 50 characters take two names each (23 + 2 + 23 = 48), so the third row
    // starts with klant4. There klant5 would need 48 where 42 are free, and the row ends in ", nog
    // 56": five names shown and 56 counted.
    refusal.certificate->names.push_back(std::string(90, 'x') + ".example");  // a long one
    const auto rows = trustPageRows(refusal);
    ASSERT_EQ(rows.size(), 22u);
    for (const std::string& row : rows)
        EXPECT_EQ(row.size(), 72u);
    EXPECT_TRUE(holds(rows, "klant0.provider.example, klant1.provider.example"));
    EXPECT_TRUE(holds(rows, ", nog "));
    EXPECT_TRUE(holds(rows, "Vertrouwen? (j/n)"));
}

// The name hint only where another name would pass the system's check; a
// changed certificate warns and says that n is the safe answer.
TEST(CertificateTexts, HintOnlyWhereItHelpsAndAChangedCertificateWarns)
{
    struct Case {
        const char* what;
        CertificateProblem problem;
        std::string kept;
        bool hint;
        bool warns;
    } cases[] = {
        {"only the name differs", CertificateProblem::NameMismatch, "", true, false},
        {"unknown issuer too", CertificateProblem::UnknownIssuer, "", false, false},
        {"self-signed", CertificateProblem::SelfSigned, "", false, false},
        {"expired", CertificateProblem::Expired, "", false, false},
        {"changed since it was kept", CertificateProblem::Changed, kOtherFingerprint, false, true},
        {"kept and the same", CertificateProblem::NameMismatch, kFingerprint, true, false},
    };
    // The server's name is missing from the certificate in all six cases, so the hint depends only
    // on the problem and the kept fingerprint. The last case keeps the same fingerprint: no
    // warning, and the hint stays.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CertificateRefusal refusal = providerRefusal();
        refusal.problem = c.problem;
        refusal.keptFingerprint = c.kept;
        const auto rows = trustPageRows(refusal);
        EXPECT_EQ(holds(rows, "(gebruik die naam als FTP-server)"), c.hint);
        EXPECT_EQ(holds(certificateConsoleLines(refusal), "Gebruik een van deze namen"), c.hint);
        EXPECT_EQ(trustPageWarns(refusal), c.warns);
        EXPECT_EQ(holds(rows, kChangedHeading), c.warns);
        EXPECT_EQ(holds(rows, "Druk n (veilig"), c.warns);
        // None of the cases is weak and each has a certificate, so the question is asked with and
        // without the warning.
        EXPECT_TRUE(holds(rows, "Vertrouwen? (j/n)"));
        EXPECT_EQ(rows.size(), 22u);
    }
}

// A weak certificate: what makes it weak, why trust cannot be given, and no
// question; the page still fits with every row it can have.
TEST(CertificateTexts, AWeakCertificateIsExplainedWithoutTheQuestion)
{
    struct Case {
        int rsaKeyBits;
        const char* brokenDigest;
        const char* weakness;
    };
    // The first case has both faults and expects the short key to be named, not the digest. In the
    // second, 0 bits must not pass for a short RSA key.
    const Case cases[] = {
        {1024, "SHA-1", "Zwak:             RSA-sleutel van 1024 bits (minder dan 2048)"},
        {0, "MD5", "Zwak:             ondertekend met MD5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weakness);
        CertificateRefusal weak = providerRefusal();
        weak.problem = CertificateProblem::Weak;
        // Makes the certificate changed as well as weak, which adds the rows of the earlier
        // fingerprint. The question must still be missing, so weak has to win over the warning.
        weak.keptFingerprint = kOtherFingerprint;
        weak.certificate->rsaKeyBits = c.rsaKeyBits;
        weak.certificate->brokenDigest = c.brokenDigest;
        const auto rows = trustPageRows(weak);
        ASSERT_EQ(rows.size(), 22u);
        EXPECT_TRUE(holds(rows, "    Reden:            zwak certificaat"));
        EXPECT_TRUE(holds(rows, std::string("    ") + c.weakness));
        EXPECT_TRUE(holds(rows, "geen browser aanvaardt dit certificaat"));
        EXPECT_TRUE(holds(rows, "Druk op een toets."));
        EXPECT_FALSE(holds(rows, "Vertrouwen?"));
        EXPECT_FALSE(holds(rows, "onthoudt"));

        const auto lines = certificateConsoleLines(weak);
        // On the page "Zwak:" is filled up to 18 characters after the indent, on the console one
        // blank follows it. Cutting off 18 leaves the bare reason to compare.
        EXPECT_TRUE(holds(lines, "Zwak: " + std::string(c.weakness).substr(18)));
        EXPECT_TRUE(holds(lines, "Vertrouwen kan niet"));
        EXPECT_FALSE(holds(lines, "Vertrouwen kan in het venster"));
    }
}
