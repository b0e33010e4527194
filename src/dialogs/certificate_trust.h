// The trust page: a full page in the help's colours about a certificate
// that neither the system nor a kept trust vouches for, asking whether to
// trust it.
#pragma once

#include "trust/certificate_texts.h"
#include "trust/host_key_texts.h"

struct AppState;

// Shows the page and waits for the answer: true for "j" or "J"; any other
// key is a no, and so is every key when the
// certificate could not be read (there is nothing to keep) or is weak. Afterwards the form is drawn
// again with the current profile's values; the message area is blank.
bool askToTrustCertificate(AppState& state, const CertificateRefusal& refusal);

// The trust page of an SSH host key: an unknown key can be kept with "j"; a
// changed one is only shown, until a key is pressed.
bool askToTrustHostKey(AppState& state, const HostKeyRefusal& refusal);
