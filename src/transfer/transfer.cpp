#include "transfer/transfer.h"

#include <algorithm>

#include "core/server_scheme.h"
#include "transfer/ftp_session.h"
#include "transfer/sftp_session.h"
#include "transfer/tcp_connection.h"

namespace {

// How long the SSH port may take to greet, when FTP's port refused.
constexpr long kGreetingMilliseconds = 3000;

// A plain server name (no port) whose FTP port refuses while port 22
// greets as an SSH server: the person wants "sftp://" before it.
bool speaksOnlySsh(const std::string& host, const FtpOptions& options)
{
    if (host.empty() || host.find_first_of(":[/") != std::string::npos)
        return false;
    TcpConnection ftpPort;
    if (ftpPort.open(host, 21, std::min(options.connectSeconds, 3L)))
        return false;
    TcpConnection sshPort;
    return sshPort.open(host, 22, options.connectSeconds) &&
           sshPort.greeting(8, kGreetingMilliseconds) == "SSH-2.0-";
}

}  // namespace

bool stampProvesUnchanged(const RemoteStamp& now, const RemoteStamp& fetched)
{
    constexpr long long kExactCheckBytes = 2 * 1024 * 1024;
    return now.known() && fetched.known() && now == fetched && now.size > kExactCheckBytes;
}

FtpResult transfer::run(const FtpRequest& request, const FtpOptions& options)
{
    if (isSftpServer(request.host))
        return sftp::run(request, options);
    FtpResult result = ftp::run(request, options);
    if (result.outcome == FtpOutcome::Failed && speaksOnlySsh(request.host, options))
        result.outcome = FtpOutcome::SftpOnly;
    return result;
}
