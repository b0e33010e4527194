#include "dialogs/certificate_trust.h"

#include "core/app_state.h"
#include "core/screen_ops.h"
#include "dialogs/profile_view.h"
#include "screen/form.h"
#include "screen/key_wait.h"
#include "screen/text_screen.h"

namespace {

// Shows `rows` as the whole screen and waits for a key; true for "j" when
// `canTrust`. A warning shows its heading (row 3) in reversed colours. The
// form comes back after it.
bool askOnTrustPage(AppState& state, const std::vector<std::string>& rows, bool canTrust,
                    bool warns = false)
{
    TextScreen& screen = *state.screen;
    screen.setColors(state.theme.helpText, state.theme.helpBack);
    screen.clearScreen();
    for (const std::string& row : rows)
        screen.write(row);
    if (warns) {
        // A warning looks like one: its heading row in reversed colours.
        screen.moveCursor(3, 1);
        screen.setColors(state.theme.helpBack, state.theme.helpText);
        screen.write(rows[2]);
        screen.setColors(state.theme.helpText, state.theme.helpBack);
    }

    screen.requestFront();
    const std::string key = waitForKey(screen);
    const bool trusted = canTrust && (key == "j" || key == "J");

    drawForm(state);
    showCurrentProfile(state);
    // The cycle goes on, or says why not: no status line in between.
    blankMessageArea(state);
    return trusted;
}

}  // namespace

bool askToTrustCertificate(AppState& state, const CertificateRefusal& refusal)
{
    // Nothing to keep, or nothing anyone should keep: no j.
    const bool canTrust = refusal.certificate &&
                          certificateWeakness(*refusal.certificate) == CertificateWeakness::None;
    return askOnTrustPage(state, trustPageRows(refusal), canTrust, trustPageWarns(refusal));
}

bool askToTrustHostKey(AppState& state, const HostKeyRefusal& refusal)
{
    return askOnTrustPage(state, hostKeyTrustPageRows(refusal), !refusal.changed());
}
