// The preview before an upload: the rebuilt page served to the desktop's
// browser from this program, and the person's answer whether to send it.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "cycle/cycle_questions.h"

enum class PreviewAnswer {
    Send,         // j
    DoNotSend,    // n
    NobodyToAsk,  // no question could be asked: nothing is sent
    NotShown,     // the page could not be read or served: nothing is sent
};

// Serves the copy of `page` (see page/preview_copy.h) with `publicAddress`
// (a web address) as its base, opens it in the browser, asks, and stops
// serving once the answer is in.
PreviewAnswer previewAndAsk(const std::filesystem::path& page, std::string_view publicAddress,
                            const SendQuestion& ask);

class CycleRun;
enum class CycleOutcome;

// Right before the upload, when the request asked for the preview
// (run.previewAddress): the page that is
// to go up (files.pageCopy) shown and the person asked. Nothing to go on
// with the upload; else the outcome, the page and the edit kept as after a
// failed upload.
std::optional<CycleOutcome> holdForPreview(CycleRun& run);
