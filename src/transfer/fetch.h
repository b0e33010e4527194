// Fetching and uploading the page of the current profile, and the messages
// of a failed fetch.
#pragma once

#include "core/messages.h"
#include "transfer/ftp_log.h"

#include "transfer/lost_update.h"

struct AppState;

// Deletes the old page copy and edit file, fetches the page into the
// temporary folder and sets loginReply and getReply from the client's log.
void fetchPage(AppState& st);

enum class UploadResult {
    Uploaded,     // the page reached the server whole
    Failed,       // it did not; the page on the server is the old one
    PageChanged,  // the page changed on the server meanwhile; nothing sent
    ReadOnly,     // the server shows the page read-only; nothing sent
    Cut,          // the page itself was being written and may be cut short
};

// Sends the local copy of the page back under its name, after the
// lost-update check against the page as fetched (wexel.bak, and the size
// and time of the fetch): a page changed meanwhile is handled as `policy`
// says. The page as it was on the server is kept as a version first.
UploadResult uploadPage(AppState& st, ChangedPage policy);

// Sets cycleOutcome (and uploadFailed) from `result`; a page that did not
// go up keeps the edit (keepFailedUpload).
void settleUpload(AppState& st, UploadResult result);

// The message getReply calls for; fetchStatus = kFetchStatusFetchFailed.
void reportFetchFailure(AppState& st);

inline constexpr const char* kFetchFailedText = "I won't open a connection to";
