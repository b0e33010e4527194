#include "dialogs/certificate_trust.h"

#include "core/app_state.h"
#include "core/screen_ops.h"
#include "screen/form.h"
#include "screen/question_box.h"
#include "screen/text_screen.h"

bool askToTrustCertificate(AppState& state, const CertificateRefusal& refusal)
{
    TextScreen& screen = *state.screen;
    screen.setColors(state.colorHelpText, state.colorHelpBack);
    screen.clearScreen();
    for (const std::string& row : trustPageRows(refusal))
        screen.write(row);

    state.lineBuffer = waitForAnswer(state);
    const bool trusted =
        refusal.certificate && (state.lineBuffer == "j" || state.lineBuffer == "J");

    drawForm(state);
    blankMessageArea(state);
    showProfileNumber(state);
    showProfileValues(state);
    return trusted;
}
