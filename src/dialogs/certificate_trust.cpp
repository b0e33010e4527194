#include "dialogs/certificate_trust.h"

#include "core/app_state.h"
#include "core/screen_ops.h"
#include "dialogs/profile_view.h"
#include "screen/form.h"
#include "screen/key_wait.h"
#include "screen/text_screen.h"

bool askToTrustCertificate(AppState& state, const CertificateRefusal& refusal)
{
    TextScreen& screen = *state.screen;
    screen.setColors(state.theme.helpText, state.theme.helpBack);
    screen.clearScreen();
    for (const std::string& row : trustPageRows(refusal))
        screen.write(row);

    const std::string key = waitForKey(screen);
    const bool trusted = refusal.certificate &&
                         certificateWeakness(*refusal.certificate) == CertificateWeakness::None &&
                         (key == "j" || key == "J");

    drawForm(state);
    showCurrentProfile(state);
    // The cycle goes on, or says why not: no status line in between.
    blankMessageArea(state);
    return trusted;
}
