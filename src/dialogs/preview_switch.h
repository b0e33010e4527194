// F3 on the form: the preview in the browser before sending, on or off for
// the current profile. Switched on for a profile whose web address is not
// known yet, the address is asked first ("Webadres van deze pagina"),
// filled in with a guess from the server and the page.
#pragma once

#include "settings/page_previews.h"

struct AppState;

enum class PreviewSwitch {
    Done,   // switched, or left as it was; the form is as it was
    Close,  // the window is to close (its close button while the address was asked)
};

PreviewSwitch switchPreview(AppState& st);

// The key of the current profile in the previews' file.
PreviewProfileKey previewKeyOf(const AppState& st);
