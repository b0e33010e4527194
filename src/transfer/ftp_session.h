// The program's FTP session on libcurl, always in image mode.
#pragma once

#include "transfer/transfer.h"

namespace ftp {

// Runs one request. A Get that does not arrive whole, or ends short of or
// beyond the size the server gives, leaves no file. An
// upload goes up under a hidden temporary name, gets the page's mode and is
// renamed over the page, so a broken upload never leaves half a page; its
// size as the server reports it must match. Where a rename cannot keep what
// the page was (a link, another group, a refused mode or rename, a folder
// that takes no new file) the page itself is written. A page the server
// shows as read-only is never replaced.
FtpResult run(const FtpRequest& request, const FtpOptions& options = {});

}  // namespace ftp
