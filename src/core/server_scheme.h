// The scheme a server field may start with: "sftp://" chooses SFTP (port 22
// when none is given); without it the server speaks FTP (port 21).
#pragma once

#include <string_view>

inline constexpr std::string_view kSftpScheme = "sftp://";

// True for "sftp://..." in any case.
bool isSftpServer(std::string_view server);

// The server text after its scheme ("sftp://a.nl:2222/x" gives "a.nl:2222/x").
std::string_view withoutScheme(std::string_view server);

// 22 for an SFTP server, else 21.
int defaultPort(std::string_view server);
