// What a cycle may ask the person, each a yes/no. A question left empty
// cannot be asked (the command line without a terminal): the cycle then
// ends where it would be asked (a refused certificate, an editor that ended
// at once) or does not ask (a kept edit).
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "trust/certificate_texts.h"
#include "trust/host_key_texts.h"

// Asks the person whether to trust a refused certificate; true for yes.
using TrustQuestion = std::function<bool(const CertificateRefusal&)>;

// Asks "Versturen? (j/n)" while the page is shown at `address`; true for j,
// nothing when nobody can answer.
using SendQuestion = std::function<std::optional<bool>(std::string_view address)>;

struct CycleQuestions {
    TrustQuestion trust;
    // An SSH host key that is not kept: shown, and an unknown one asked
    // about (true keeps it). A changed key is only shown. Nothing when
    // nobody could answer.
    std::function<std::optional<bool>(const HostKeyRefusal&)> trustHostKey;
    // The editor ended at once and left the file as it was: done editing?
    // True when done; false when the person stopped waiting without
    // sending (a "not yet" waits on inside the question); nothing when
    // nobody could answer. Either way but true the text is kept.
    std::function<std::optional<bool>()> doneEditing;
    // An edit kept from a failed upload of this field exists: open it
    // instead of the field as fetched?
    std::function<bool()> useKeptEdit;
    // That kept edit is about to be sent, but its field changed on the
    // server since the page it was made on: `otherChange` names the change
    // (its first changed line; "" when the field lost its text). Send it
    // over that change? Left empty or false: not sent, the edit kept again.
    std::function<bool(std::string_view otherChange)> sendOverOtherChange;
    // Put back the version kept at `when` ("dd-mm hh:mm:ss")?
    std::function<bool(std::string_view when)> restoreVersion;
    // The rebuilt page is shown in the browser at the address given: send
    // it? Nothing when nobody could answer.
    SendQuestion sendAfterPreview;
    // The server gave no size and the page lacks an end its last kept
    // version had: go on with it anyway? Nothing when nobody could answer.
    std::function<std::optional<bool>()> goOnWithIncompletePage;
};
