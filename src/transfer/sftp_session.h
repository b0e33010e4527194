// The program's SFTP session: the SSH connection, the host key checked
// first, and the SFTP protocol of its own.
#pragma once

#include "transfer/transfer.h"

namespace sftp {

// Runs one request on a host "sftp://host[:port]" (port 22 when absent).
// Folders and a page name count from the login folder, as on FTP; a name
// that starts with "/" from the server's root. An upload replaces the page
// as ftp::run does, with posix-rename where the server offers it.
FtpResult run(const FtpRequest& request, const FtpOptions& options = {});

}  // namespace sftp
