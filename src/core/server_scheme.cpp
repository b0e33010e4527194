/*
 * Recognises the SFTP scheme at the start of a server text, and strips it or picks the port by it.
 */
#include "core/server_scheme.h"

#include <cctype>

bool isSftpServer(std::string_view server)
{
    if (server.size() < kSftpScheme.size())
        return false;
    // The size check above keeps server[i] in range.
    for (std::size_t i = 0; i < kSftpScheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(server[i])) != kSftpScheme[i])
            return false;
    }
    return true;
}

std::string_view withoutScheme(std::string_view server)
{
    return isSftpServer(server) ? server.substr(kSftpScheme.size()) : server;
}

int defaultPort(std::string_view server)
{
    return isSftpServer(server) ? 22 : 21;
}
