/*
 * Asks the certificate question on a headless screen and checks the answer, the page and the form
 * that comes back. Where only the answer counts, the key is queued first, so the call returns on
 * the test's own thread. To look at the page while it waits, the question runs on a second thread:
 * the test polls the screen, then queues the key and joins.
 */
#include "dialogs/certificate_trust.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/messages.h"
#include "core/screen_ops.h"
#include "screen/text_screen.h"
#include "test_support/dialog_test_fixture.h"
#include "test_support/headless_screen.h"
#include "test_support/settings_test_text.h"

namespace {

class CertificateTrust : public DialogTest {
  protected:
    CertificateTrust() { showForm(settingsWithRecords({profileRecord("1", "a")})); }

    CertificateRefusal refusal() const
    {
        CertificateFacts facts;
        facts.fingerprint = std::string(95, 'A');
        facts.names = {"shared.provider.example"};
        return {"ftp.a.nl", CertificateProblem::SelfSigned, facts, ""};
    }

    // Starts the question on `program` and waits until its page stands.
    void showsThePage(const CertificateRefusal& shown);
    // Has to be joined before showsThePage runs again, because assigning to a std::thread that is
    // still joinable ends the process.
    std::thread program;
};

}  // namespace

TEST_F(CertificateTrust, AnswerAndTheFormAfterwards)
{
    struct Case {
        std::string key;
        bool trusted;
    };
    const Case cases[] = {
        {"j", true},          {"J", true},         {"n", false}, {"N", false},
        {Key::Escape, false}, {Key::Close, false}, {"x", false},
    };
    for (const Case& c : cases) {
        // Puts a text in the message area first, so that finding it blank afterwards shows the
        // question cleared it.
        showMessage(state, kMessageFetching);
        screen.queueKey(c.key);
        EXPECT_EQ(askToTrustCertificate(state, refusal()), c.trusted) << c.key;
        // The form is back with the profile's values, the message area blank.
        EXPECT_EQ(rowText(3, 9, 19), "FTP-server:");
        EXPECT_EQ(rowText(3, 21, 35), "ftp.a.nl/site  ");
        EXPECT_EQ(messageArea(screen), std::string(44, ' '));
    }

    // A certificate that could not be read cannot be kept: no trust.
    CertificateRefusal unread = refusal();
    // Without a certificate there is nothing to keep, so the queued j must count as a no.
    unread.certificate.reset();
    screen.queueKey("j");
    EXPECT_FALSE(askToTrustCertificate(state, unread));
    // Nor one that no browser takes.
    CertificateRefusal weak = refusal();
    weak.certificate->rsaKeyBits = 1024;
    screen.queueKey("j");
    EXPECT_FALSE(askToTrustCertificate(state, weak));
}

TEST_F(CertificateTrust, ThePageIsShownInTheHelpColoursWhileItWaits)
{
    for (bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed" : "first meeting");
        CertificateRefusal shown = refusal();
        // A kept fingerprint of B's against the presented A's makes the certificate a changed one,
        // whose heading on row 3 has helpText as its background; row 5 keeps the normal colours.
        if (changed)
            shown.keptFingerprint = std::string(95, 'B');
        showsThePage(shown);
        // A changed certificate's heading stands out as a warning.
        EXPECT_EQ(screen.backgroundAt(3, 5), changed ? state.theme.helpText : state.theme.helpBack);
        EXPECT_EQ(screen.backgroundAt(5, 5), state.theme.helpBack);
        screen.queueKey("n");
        program.join();
    }
}

void CertificateTrust::showsThePage(const CertificateRefusal& shown)
{
    program = std::thread([this, shown] { askToTrustCertificate(state, shown); });
    // The page is drawn before the key is read: wait for its last cell.
    const auto rows = trustPageRows(shown);
    int questionRow = 0;
    // Screen rows count from 1 and the vector from 0, so a question in rows[i] stands on row i +
    // 1, and 0 is free to mean "not found".
    for (int i = 0; i < 22; ++i) {
        if (rows[i].find("Vertrouwen? (j/n)") != std::string::npos)
            questionRow = i + 1;
    }
    ASSERT_GT(questionRow, 0);
    // Bounds the wait: after 20 seconds the loop ends and the checks below judge whatever the
    // screen shows.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!(rowText(questionRow) == rows[questionRow - 1] &&
             screen.backgroundAt(22, 72) == state.theme.helpBack) &&
           std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    for (int row = 1; row <= 22; ++row)
        EXPECT_EQ(rowText(row), rows[row - 1]) << row;
    EXPECT_EQ(screen.backgroundAt(1, 1), state.theme.helpBack);
    EXPECT_EQ(screen.foregroundAt(5, 5), state.theme.helpText);
}
