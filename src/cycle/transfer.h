// How a cycle reaches the server: one transfer, a request in and a result
// out. The cycle gets it from its environment, so a test can give a fake
// and another protocol can stand behind the same call.
#pragma once

#include "transfer/transfer.h"

class Transfer {
  public:
    virtual ~Transfer() = default;
    virtual FtpResult run(const FtpRequest& request, const FtpOptions& options) = 0;
};

// The transfer of the program: FTP, or SFTP for an "sftp://" server.
class ServerTransfer : public Transfer {
  public:
    FtpResult run(const FtpRequest& request, const FtpOptions& options) override
    {
        return transfer::run(request, options);
    }
};
