// A build without libssh2: no SSH connection opens.
#include "transfer/ssh_connection.h"

struct SshConnection::State {};

SshConnection::SshConnection() : state_(new State) {}

SshConnection::~SshConnection()
{
    delete state_;
}

SshOpening SshConnection::open(std::intptr_t, const std::vector<KeptHostKey>&, const std::string&,
                               const std::string&, long)
{
    SshOpening opening;
    opening.detail = "this build has no SSH";
    return opening;
}

void SshConnection::watchTransfers(TransferWatch&) {}

bool SshConnection::send(std::string_view)
{
    return false;
}

bool SshConnection::receive(char*, std::size_t)
{
    return false;
}
