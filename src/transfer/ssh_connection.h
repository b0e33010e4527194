// An SSH connection with its SFTP channel: the handshake, the host key
// checked against the kept ones before anything of the login is sent, then
// the password (or keyboard-interactive with one prompt, answered with the
// password), once. Never a key from the person's own files or an agent.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "transfer/sftp_protocol.h"
#include "transfer/transfer_watch.h"
#include "trust/host_key.h"

struct SshOpening {
    enum class Result {
        Open,               // logged in, the SFTP channel open
        Failed,             // no handshake, a dropped connection, no SFTP
        HostKeyNotTrusted,  // the host key is unknown or changed: nothing sent
        LoginRefused,       // the server refused the user name or password
    };
    Result result = Result::Failed;
    std::optional<HostKeyFacts> hostKey;  // the server's, when the handshake came that far
    bool hostKeyChanged = false;          // a kept key of its type is another one
    std::string detail;                   // the library's own words
};

class SshConnection : public ByteChannel {
  public:
    SshConnection();
    ~SshConnection() override;
    SshConnection(const SshConnection&) = delete;
    SshConnection& operator=(const SshConnection&) = delete;

    // On the connected `socket`. `waitSeconds` bounds every wait for the
    // server, during the login and the transfers.
    SshOpening open(std::intptr_t socket, const std::vector<KeptHostKey>& kept,
                    const std::string& user, const std::string& password, long waitSeconds);

    // After the login: every wait on the server is reported to `watch`,
    // in short steps, and ends the transfer where it says stop. Before it,
    // each wait is bounded by `waitSeconds` alone.
    void watchTransfers(TransferWatch& watch);

    bool send(std::string_view bytes) override;
    bool receive(char* buffer, std::size_t size) override;

    struct State;  // the library's session and channel

  private:
    State* state_;
};
