// A transfer: a request in, a result out, over FTP or SFTP (chosen by the
// server's "sftp://"). One connection, one login, one file per run; the
// page's bytes travel unchanged (the program keeps the line ends itself).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "trust/certificate.h"
#include "trust/host_key.h"

enum class FtpOutcome {
    Done,          // the file was transferred
    LoginRefused,  // the server refused the user name or password
    FileMissing,   // the remote file or one of its folders is not there
    Failed,        // no connection, a dropped or stalled one, or a refused transfer
    PageChanged,   // an upload's check found the page changed on the server; nothing sent
    // Neither the system nor a kept trust vouches for the certificate; no login.
    CertificateNotTrusted,
    // TLS was required and the server did not take it; no login.
    TlsNotOffered,
    PageReadOnly,  // the server shows the page cannot be written; nothing sent
    UploadCut,     // the page itself was being written and may be cut short
    // The SSH server's host key is not a kept one (unknown, or changed); no login.
    HostKeyNotTrusted,
    // FTP's port refused the connection while port 22 answers SSH.
    SftpOnly,
    Cancelled,     // the person stopped the transfer (FtpOptions::cancelled); nothing sent
    PageTooLarge,  // a Get: the page is larger than FtpOptions::largestPageBytes
    // A Get that came whole as far as the transfer can tell, but whose size
    // the server never gave, and which lacks an end its last kept version
    // had. The cycle finds this, not the client.
    PageIncomplete,
};

// What the server says of the page: its size in bytes and its modification
// time (seconds), -1 where it says nothing.
struct RemoteStamp {
    long long size = -1;
    long long time = -1;
    bool known() const { return size >= 0 && time >= 0; }
    bool operator==(const RemoteStamp&) const = default;
};

// The lost-update check of an upload. Right before the page goes up, on the
// upload's own connection, the server's stamp of the page is asked; when it
// is the stamp of the fetch, `decide(false)` is called. Otherwise (or when
// the server does not say) the page is fetched again into `refetchFile` and
// `decide(true)` is called: it may rewrite the local page, and it says
// whether to send it.
enum class UploadDecision { Upload, Refuse };
struct UploadGuard {
    RemoteStamp fetched;
    std::filesystem::path refetchFile;
    std::function<UploadDecision(bool refetched)> decide;
};

// Whether the stamp alone proves the page unchanged since the fetch. Up to
// 2 MB the page is always fetched again and its bytes compared: the servers
// give times in whole seconds, so a change of the same size within the
// second of the page's previous write keeps the stamp (and a 2 MB page takes
// about 20 ms again on a local network).
bool stampProvesUnchanged(const RemoteStamp& now, const RemoteStamp& fetched);

// What a run learnt of the server's TLS.
struct TlsReport {
    bool spokeTls = false;  // the connection was encrypted
    // With FtpOutcome::CertificateNotTrusted: why, and the certificate when
    // it could be read. It is fetched on a connection of its own that ends
    // right after the TLS handshake, so no login is sent for it.
    std::optional<CertificateProblem> problem;
    std::optional<CertificateFacts> certificate;
};

// The largest page a Get takes: far above any hand-edited page, far below
// a disk that an endless download would fill.
inline constexpr long long kLargestPageBytes = 256LL * 1024 * 1024;

// Time limits, size limit, cancelling and trust of one run. Tests shorten
// the limits and name their own certificate authority; the program uses the
// defaults.
struct FtpOptions {
    long connectSeconds = 20;  // to open the connection
    long replySeconds = 30;    // for each reply of the server, the greeting included
    // A transfer that moves fewer than `slowBytesPerSecond` for
    // `stallSeconds` on end is given up. 1 KB/s: the slowest working line
    // (a poor mobile one) moves several times that, and a 100 KB page at
    // that speed already takes close to two minutes; 30 s rides out a
    // server that pauses for a moment.
    long stallSeconds = 30;
    long slowBytesPerSecond = 1024;
    // A Get stops as soon as more than this has arrived, or at once when
    // the server gives a larger size.
    long long largestPageBytes = kLargestPageBytes;
    // Asked many times a second while the run talks to the server; true
    // stops it (FtpOutcome::Cancelled). Not asked while the page itself is
    // being written or renamed, which must not be left half done.
    std::function<bool()> cancelled{};
    // A CA file instead of the system's. "" = the system's, or the file that
    // OpenSSL's SSL_CERT_FILE names when it is set.
    std::string certificateAuthorities;
    // The server spoke TLS before: now it must, or the run ends before the
    // login (FtpOutcome::TlsNotOffered).
    bool requireTls = false;
    // The key of a certificate the person chose to trust ("sha256//..."):
    // it stands in for the system's check of the chain and the name, and any
    // other certificate ends the run before the login. Implies requireTls.
    std::string pinnedKey{};
    // SFTP: the host keys kept for the server's host and port. A key of
    // another type or another key of a kept type ends the run before the
    // login (FtpOutcome::HostKeyNotTrusted).
    std::vector<KeptHostKey> hostKeys{};
};

enum class FtpVerb { Get, Put };

// One transfer. The password stays in memory: it is handed to the transfer
// library and written nowhere.
struct FtpRequest {
    std::string host;  // "host", "host:port", "[v6]" or "[v6]:port"
    std::string user;
    std::string password;
    // The remote folders of the page, in order; each may hold further "/".
    std::vector<std::string> folders;
    // The page's name. It may hold folders of its own; one that starts with
    // "/" is a path from the server's root and the folders do not count.
    std::string remoteName;
    FtpVerb verb = FtpVerb::Get;
    std::filesystem::path localFile;     // a Get stores the page here; a Put sends this file
    const UploadGuard* guard = nullptr;  // a Put: checked before the page goes up
};

struct FtpResult {
    FtpOutcome outcome = FtpOutcome::Failed;
    RemoteStamp stamp;  // a Get: the page's stamp as fetched
    // A Get: the server gave the page's size (SIZE, MLST, a listing or an
    // SFTP stat) and exactly that many bytes arrived. Without it a page cut
    // short with a success reply cannot be told from a whole one.
    bool sizeConfirmed = false;
    std::string detail;  // the server's or the transfer library's own words
    TlsReport tls;       // what was learnt of the server's TLS
    // SFTP: the server's host key, and whether a kept key of its type is
    // another one (with FtpOutcome::HostKeyNotTrusted).
    std::optional<HostKeyFacts> hostKey{};
    bool hostKeyChanged = false;
};

namespace transfer {

// Runs one request over FTP, or over SFTP for a host that starts with
// "sftp://".
FtpResult run(const FtpRequest& request, const FtpOptions& options = {});

}  // namespace transfer
