// The one file that knows libcurl.
#include "transfer/ftp_session.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string_view>

#include "trust/certificate.h"
#include "platform/file_compare.h"
#include "platform/files.h"
#include "transfer/remote_facts.h"

namespace fs = std::filesystem;

namespace {

// The piece a transfer reads or writes at a time: 512 KB, the largest
// libcurl takes for downloads.
constexpr long kTransferBufferBytes = 512 * 1024;

void ensureCurlReady()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool isHostCharacter(unsigned char c)
{
    return std::isalnum(c) || c == '.' || c == '-' || c == '_';
}

bool isIpv6Character(unsigned char c)
{
    return std::isxdigit(c) || c == ':' || c == '.';
}

// "ftp://host:port" for "host", "host:port", "[v6]" or "[v6]:port"; nothing
// for anything else, so no typed text can reshape the address.
std::optional<std::string> serverAddress(const std::string& hostPart)
{
    std::string host;
    std::string port = "21";
    bool ipv6 = false;
    if (hostPart.starts_with("[")) {
        const auto close = hostPart.find(']');
        if (close == std::string::npos)
            return std::nullopt;
        host = hostPart.substr(1, close - 1);
        const std::string rest = hostPart.substr(close + 1);
        if (!rest.empty()) {
            if (!rest.starts_with(":"))
                return std::nullopt;
            port = rest.substr(1);
        }
        ipv6 = true;
    } else if (std::count(hostPart.begin(), hostPart.end(), ':') > 1) {
        host = hostPart;
        ipv6 = true;
    } else {
        const auto colon = hostPart.find(':');
        host = hostPart.substr(0, colon);
        if (colon != std::string::npos)
            port = hostPart.substr(colon + 1);
    }
    if (host.empty() || port.empty() || port.size() > 5)
        return std::nullopt;
    for (unsigned char c : host) {
        if (ipv6 ? !isIpv6Character(c) : !isHostCharacter(c))
            return std::nullopt;
    }
    for (unsigned char c : port) {
        if (!std::isdigit(c))
            return std::nullopt;
    }
    const long number = std::stol(port);
    if (number < 1 || number > 65535)
        return std::nullopt;
    return "ftp://" + (ipv6 ? "[" + host + "]" : host) + ":" + port;
}

// The names of a remote path, "/" separating them; empty names drop out.
std::vector<std::string> pathNames(std::string_view path)
{
    std::vector<std::string> names;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        if (!name.empty())
            names.emplace_back(name);
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return names;
}

// A pinned key that no certificate has: a connection with it ends right
// after the TLS handshake, before anything of the login is sent.
constexpr char kUnmatchableKey[] = "sha256//AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";

// The certificate of the server, as libcurl's certificate information gives
// it (OpenSSL and Schannel both add the "Cert:" field, in PEM).
std::optional<CertificateFacts> serverCertificate(const curl_certinfo* info)
{
    for (curl_slist* field = info->certinfo[0]; field; field = field->next) {
        const std::string_view text = field->data;
        if (text.starts_with("Cert:")) {
            if (const auto der = derFromPem(text))
                return certificateFacts(*der);
        }
    }
    return std::nullopt;
}

// Where a download's bytes go, and how many it may bring.
struct DownloadTarget {
    OutputFile& out;
    long long limit;
    long long written = 0;
    bool tooLarge = false;
};

// One easy handle for the whole run, so the transfers share a connection.
class Session {
  public:
    Session(const FtpRequest& request, const FtpOptions& options, TlsReport* tls = nullptr)
        : request_(request), options_(options), tls_(tls)
    {
        ensureCurlReady();
        curl_ = curl_easy_init();
        multi_ = curl_multi_init();
    }
    ~Session()
    {
        if (curl_)
            curl_easy_cleanup(curl_);
        if (multi_)
            curl_multi_cleanup(multi_);  // closes the connection kept between transfers
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool ready() const { return curl_ != nullptr && multi_ != nullptr; }
    // OpenSSL's verdict on the last refused certificate (X509_V_ERR_...);
    // 0 when it gave none (Schannel gives none).
    long verifyResult() const { return verifyResult_; }

    // Connects to `address` to read the server's certificate and nothing
    // else: the chain goes unchecked, and the unmatchable pinned key ends the
    // connection right after the handshake, before the login.
    void probeCertificate(const std::string& address)
    {
        probing_ = true;
        prepare(address + "/");
        curl_easy_setopt(curl_, CURLOPT_NOBODY, 1L);
        perform();
        probing_ = false;
    }
    const std::string& detail() const { return detail_; }

    // The server's last reply refused the file (550 to 553), whatever
    // libcurl made of it: with TLS, libcurl 7.88 takes the data connection
    // that the server closes on such a reply to STOR for a failed EPSV, and
    // the refusal for the reply to the PASV it tries next. Its replies are
    // out of step with its commands then: the next transfer goes on a new
    // connection. For a failure libcurl gave another reason for.
    bool fileRefused()
    {
        long reply = 0;
        curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &reply);
        const bool saidNo = reply >= 550 && reply <= 553;
        freshConnection_ = freshConnection_ || saidNo;
        return saidNo;
    }

    // The URL of `name` in the remote folder of the page. Every name is
    // escaped, so blanks, "#", "?" and "%" reach the server as they are.
    std::string urlOf(const std::string& address, const std::vector<std::string>& folders,
                      const std::string& name)
    {
        return folderUrlOf(address, folders) + "/" + escape(name);
    }

    std::string folderUrlOf(const std::string& address, const std::vector<std::string>& folders)
    {
        std::string url = address;
        for (const std::string& folder : folders)
            url += "/" + escape(folder);
        return url;
    }

    // With `time` given, the modification time is asked too (MDTM, before
    // the transfer) and stored there, -1 when the server does not say.
    CURLcode download(const std::string& url, DownloadTarget& target, long long* time = nullptr)
    {
        prepare(url);
        curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &Session::writeData);
        curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &target);
        // No SIZE before RETR: a server that refuses SIZE answers 550, which
        // libcurl would take for a missing file. The end of the transfer
        // says whether the page came whole.
        curl_easy_setopt(curl_, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
        if (time)
            curl_easy_setopt(curl_, CURLOPT_FILETIME, 1L);
        const CURLcode result = perform();
        if (time)
            *time = fileTime();
        return result;
    }

    CURLcode upload(const std::string& url, const fs::path& file, curl_off_t size)
    {
        InputFile in;
        if (in.open(file) != 0) {
            detail_ = "cannot read " + file.string();
            return CURLE_READ_ERROR;
        }
        prepare(url);
        curl_easy_setopt(curl_, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl_, CURLOPT_INFILESIZE_LARGE, size);
        curl_easy_setopt(curl_, CURLOPT_READFUNCTION, &Session::readData);
        curl_easy_setopt(curl_, CURLOPT_READDATA, &in);
        return perform();
    }

    // Sends `commands` in the login folder (no transfer ever changes the
    // folder, so paths from there always hold) and collects the replies.
    // CURLE_QUOTE_ERROR when the server refuses one that does not start
    // with "*"; the rest are not sent then.
    CURLcode ask(const std::string& address, const std::vector<std::string>& commands,
                 std::string* replies = nullptr)
    {
        prepare(address + "/");
        curl_easy_setopt(curl_, CURLOPT_NOBODY, 1L);
        if (replies) {
            curl_easy_setopt(curl_, CURLOPT_HEADERFUNCTION, &Session::collect);
            curl_easy_setopt(curl_, CURLOPT_HEADERDATA, replies);
        }
        curl_slist* list = nullptr;
        for (const std::string& line : commands)
            list = curl_slist_append(list, line.c_str());
        curl_easy_setopt(curl_, CURLOPT_QUOTE, list);
        const CURLcode result = perform();
        curl_easy_setopt(curl_, CURLOPT_QUOTE, nullptr);
        curl_easy_setopt(curl_, CURLOPT_HEADERFUNCTION, nullptr);
        curl_slist_free_all(list);
        return result;
    }

    // The listing line of `path` from LIST, for a server that gives its
    // size neither in SIZE, MLST nor STAT. At most a few lines are kept.
    CURLcode list(const std::string& address, const std::string& path, std::string& lines)
    {
        prepare(address + "/");
        const std::string command = "LIST " + path;
        curl_easy_setopt(curl_, CURLOPT_CUSTOMREQUEST, command.c_str());
        curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &Session::collect);
        curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &lines);
        return perform();
    }

    // Whether the cancel check of the options is asked; off while the page
    // itself is written or renamed, which must not stop half way.
    void allowCancel(bool allowed) { cancelAllowed_ = allowed; }
    // The cancel check said stop during a transfer of this run.
    bool wasCancelled() const { return cancelled_; }

  private:
    // Once stopped, every later transfer of the run stops at once, except
    // the clearing away that follows with the check switched off.
    bool cancelRequested()
    {
        if (cancelAllowed_ && !cancelled_ && options_.cancelled && options_.cancelled())
            cancelled_ = true;
        return cancelled_ && cancelAllowed_;
    }

    long long fileTime()
    {
        curl_off_t time = -1;
        if (curl_easy_getinfo(curl_, CURLINFO_FILETIME_T, &time) != CURLE_OK)
            return -1;
        return time;
    }

    std::string escape(const std::string& name)
    {
        char* escaped = curl_easy_escape(curl_, name.data(), static_cast<int>(name.size()));
        std::string text = escaped ? escaped : "";
        curl_free(escaped);
        return text;
    }

    void prepare(const std::string& url)
    {
        curl_easy_reset(curl_);  // keeps the open connection
        if (freshConnection_) {
            // Closes the connection kept, so that none of its replies is read again.
            curl_multi_cleanup(multi_);
            multi_ = curl_multi_init();
            freshConnection_ = false;
        }
        error_[0] = '\0';
        curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(curl_, CURLOPT_PATH_AS_IS, 1L);
        // Files by their path from the login folder, never a CWD: fewer
        // round trips, and the commands sent by hand (which go out before
        // any CWD) always see the same folder.
        curl_easy_setopt(curl_, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
        curl_easy_setopt(curl_, CURLOPT_USERNAME, request_.user.c_str());
        curl_easy_setopt(curl_, CURLOPT_PASSWORD, request_.password.c_str());
        setUpTls();
        curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
        // Large pages move in fewer, larger pieces (curl's own tool does the same).
        curl_easy_setopt(curl_, CURLOPT_BUFFERSIZE, kTransferBufferBytes);
        curl_easy_setopt(curl_, CURLOPT_UPLOAD_BUFFERSIZE, kTransferBufferBytes);
        curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT, options_.connectSeconds);
        // libcurl 7.88 sometimes opens the passive data connection only when
        // this timer runs out (200 ms by default, on every transfer that hits
        // it); 100 ms is the lowest value the Happy Eyeballs rules advise.
        curl_easy_setopt(curl_, CURLOPT_HAPPY_EYEBALLS_TIMEOUT_MS, 100L);
        curl_easy_setopt(curl_, CURLOPT_SERVER_RESPONSE_TIMEOUT, options_.replySeconds);
        curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, options_.slowBytesPerSecond);
        curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, options_.stallSeconds);
        curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, error_);
        // Nothing a transfer says reaches the console.
        curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &Session::discard);
    }

    // TLS whenever the server offers it, with its certificate checked; a
    // server without TLS is still served in plain FTP, unless it spoke TLS
    // before. A kept key stands in for the check of the chain and the name:
    // the key is compared right after the handshake, before the login.
    void setUpTls()
    {
        const bool pinned = probing_ || !options_.pinnedKey.empty();
        const bool required = pinned || options_.requireTls;
        curl_easy_setopt(curl_, CURLOPT_USE_SSL,
                         static_cast<long>(required ? CURLUSESSL_ALL : CURLUSESSL_TRY));
        curl_easy_setopt(curl_, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
        curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYPEER, pinned ? 0L : 1L);
        curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYHOST, pinned ? 0L : 2L);
        if (pinned)
            curl_easy_setopt(curl_, CURLOPT_PINNEDPUBLICKEY,
                             probing_ ? kUnmatchableKey : options_.pinnedKey.c_str());
        if (tls_)
            curl_easy_setopt(curl_, CURLOPT_CERTINFO, 1L);
        if (!options_.certificateAuthorities.empty())
            curl_easy_setopt(curl_, CURLOPT_CAINFO, options_.certificateAuthorities.c_str());
        else if (const char* file = std::getenv("SSL_CERT_FILE"); file && *file)
            curl_easy_setopt(curl_, CURLOPT_CAINFO, file);
    }

    // Keeps what the finished transfer showed of TLS: the certificate of the
    // handshake (a reused connection shows none), and OpenSSL's verdict.
    void noteTls(CURLcode result)
    {
        if (result == CURLE_PEER_FAILED_VERIFICATION) {
            long verdict = 0;
            if (curl_easy_getinfo(curl_, CURLINFO_SSL_VERIFYRESULT, &verdict) == CURLE_OK)
                verifyResult_ = verdict;
        }
        curl_certinfo* info = nullptr;
        if (!tls_ || curl_easy_getinfo(curl_, CURLINFO_CERTINFO, &info) != CURLE_OK || !info ||
            info->num_of_certs < 1)
            return;
        tls_->spokeTls = true;  // the server took AUTH TLS and showed its certificate
        if (!tls_->certificate)
            tls_->certificate = serverCertificate(info);
    }

    // curl_easy_perform, but never more than a few milliseconds between
    // looks (the cancel check is asked at each): libcurl 7.88 at times
    // reads the EPSV reply and then waits on nothing for its full second
    // before it opens the data connection (seen on every few uploads after
    // the page's stamp was asked).
    CURLcode perform()
    {
        constexpr int kLongestWaitMs = 5;
        CURLcode result = CURLE_OK;
        if (cancelRequested()) {
            result = CURLE_ABORTED_BY_CALLBACK;
        } else if (curl_multi_add_handle(multi_, curl_) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
        } else {
            int running = 1;
            CURLMcode state = CURLM_OK;
            bool stopped = false;
            while (running && state == CURLM_OK && !stopped) {
                state = curl_multi_perform(multi_, &running);
                if (running && state == CURLM_OK)
                    state = curl_multi_poll(multi_, nullptr, 0, kLongestWaitMs, nullptr);
                stopped = running && cancelRequested();
            }
            result = stopped             ? CURLE_ABORTED_BY_CALLBACK
                     : state == CURLM_OK ? CURLE_OK
                                         : CURLE_FAILED_INIT;
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
                if (message->msg == CURLMSG_DONE && message->easy_handle == curl_ && !stopped)
                    result = message->data.result;
            }
            curl_multi_remove_handle(multi_, curl_);
        }
        detail_ = error_[0] ? error_ : curl_easy_strerror(result);
        noteTls(result);
        return result;
    }

    // Stops the download (a write error for libcurl) as soon as it passes
    // its limit: an endless page must not fill the disk.
    static size_t writeData(char* data, size_t size, size_t count, void* where)
    {
        auto* target = static_cast<DownloadTarget*>(where);
        const auto bytes = static_cast<long long>(size * count);
        if (bytes > target->limit - target->written) {
            target->tooLarge = true;
            return 0;
        }
        target->written += bytes;
        return target->out.write(data, size * count) ? size * count : 0;
    }

    static size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

    static size_t collect(char* data, size_t size, size_t count, void* target)
    {
        auto* text = static_cast<std::string*>(target);
        if (text->size() < 64 * 1024)  // a reply of a few lines; more is not ours
            text->append(data, size * count);
        return size * count;
    }

    static size_t readData(char* buffer, size_t size, size_t count, void* source)
    {
        return static_cast<InputFile*>(source)->read(buffer, size * count);
    }

    const FtpRequest& request_;
    const FtpOptions& options_;
    TlsReport* tls_ = nullptr;
    bool probing_ = false;
    bool freshConnection_ = false;  // the next transfer on a new connection
    bool cancelAllowed_ = true;
    bool cancelled_ = false;
    long verifyResult_ = 0;
    CURL* curl_ = nullptr;
    CURLM* multi_ = nullptr;  // holds the connection between the transfers
    char error_[CURL_ERROR_SIZE] = {};
    std::string detail_;
};

FtpOutcome outcomeOf(CURLcode result)
{
    switch (result) {
    case CURLE_OK: return FtpOutcome::Done;
    case CURLE_LOGIN_DENIED: return FtpOutcome::LoginRefused;
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_REMOTE_ACCESS_DENIED: return FtpOutcome::FileMissing;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH: return FtpOutcome::CertificateNotTrusted;
    case CURLE_USE_SSL_FAILED: return FtpOutcome::TlsNotOffered;
    case CURLE_ABORTED_BY_CALLBACK: return FtpOutcome::Cancelled;
    default: return FtpOutcome::Failed;
    }
}

// The host of a server field's host part, without port or brackets.
std::string hostOf(const std::string& hostPart)
{
    if (hostPart.starts_with("["))
        return hostPart.substr(1, hostPart.find(']') - 1);
    if (std::count(hostPart.begin(), hostPart.end(), ':') == 1)
        return hostPart.substr(0, hostPart.find(':'));
    return hostPart;
}

// OpenSSL's verdict as a problem; what it does not name (Schannel names
// none) is read from the certificate itself.
CertificateProblem problemOf(long verdict, const std::optional<CertificateFacts>& certificate,
                             const std::string& host)
{
    switch (verdict) {
    case 2:   // X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT
    case 19:  // X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN: an authority nobody installed
    case 20:  // X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY
    case 21:  // X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE
        return CertificateProblem::UnknownIssuer;
    case 18: return CertificateProblem::SelfSigned;    // X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT
    case 10: return CertificateProblem::Expired;       // X509_V_ERR_CERT_HAS_EXPIRED
    case 9: return CertificateProblem::NotYetValid;    // X509_V_ERR_CERT_NOT_YET_VALID
    case 62: return CertificateProblem::NameMismatch;  // X509_V_ERR_HOSTNAME_MISMATCH
    default: break;
    }
    if (!certificate)
        return CertificateProblem::UnknownIssuer;
    const auto now = std::chrono::system_clock::now().time_since_epoch() / std::chrono::seconds(1);
    return problemFromFacts(*certificate, host, now);
}

// Why the certificate was refused, and the certificate itself: read on a
// connection of its own when the refusing one did not show it (a failed
// check ends the handshake before libcurl gathers the certificate). With
// Schannel libcurl compares a pinned key before it gathers the certificate,
// so there the probe finds none and no trust can be offered: it fails closed.
void explainRefusal(TlsReport& tls, const std::string& address, const std::string& hostPart,
                    const FtpOptions& options, long verdict)
{
    if (!tls.certificate) {
        const FtpRequest nobody{};  // no user name, no password: nothing to give away
        FtpOptions probeOptions = options;
        probeOptions.pinnedKey.clear();
        Session probe(nobody, probeOptions, &tls);
        if (probe.ready())
            probe.probeCertificate(address);
    }
    // With a kept key the chain is not checked: a refusal means another key.
    tls.problem = options.pinnedKey.empty() ? problemOf(verdict, tls.certificate, hostOf(hostPart))
                                            : CertificateProblem::Changed;
    // Above all else: no trust can be given to it.
    if (tls.certificate && certificateWeakness(*tls.certificate) != CertificateWeakness::None)
        tls.problem = CertificateProblem::Weak;
}

// A kept key switches off the checks of the chain, and OpenSSL's checks of
// the key's length and the signature's digest with them. So the
// certificate is read first on a connection that ends after the handshake:
// a weak one ends the run before the login. The key it is pinned to fixes
// the key's length for the run itself. Where the certificate cannot be
// read (Schannel), the kept key alone decides, as before.
bool weakBehindKeptKey(const std::string& address, const FtpOptions& options, TlsReport& tls)
{
    TlsReport seen;
    const FtpRequest nobody{};  // no user name, no password: nothing to give away
    FtpOptions probeOptions = options;
    probeOptions.pinnedKey.clear();
    Session probe(nobody, probeOptions, &seen);
    if (!probe.ready())
        return false;
    probe.probeCertificate(address);
    if (!seen.certificate || certificateWeakness(*seen.certificate) == CertificateWeakness::None)
        return false;
    tls.spokeTls = true;
    tls.certificate = seen.certificate;
    tls.problem = CertificateProblem::Weak;
    return true;
}

// Downloads `url` into `local`; with `stamp`, also the page's stamp as
// fetched: the bytes that arrived and the server's modification time.
// `expectedSize` is the size the server gave for the page, -1 when unknown;
// no more than `largest` bytes are taken.
FtpOutcome downloadInto(Session& session, const std::string& url, const fs::path& local,
                        RemoteStamp* stamp, long long expectedSize, long long largest)
{
    if (expectedSize > largest)
        return FtpOutcome::PageTooLarge;
    OutputFile out;
    if (out.open(local, OutputFile::Mode::Create, FileAccess::OwnerOnly, Durability::WorkFile) != 0)
        return FtpOutcome::Failed;
    long long time = -1;
    DownloadTarget target{out, largest};
    const CURLcode result = session.download(url, target, stamp ? &time : nullptr);
    const bool written = out.close();
    // A page that did not arrive whole is never left behind: it could be
    // edited and sent back cut short.
    if (result != CURLE_OK || !written) {
        removeFile(local);
        if (target.tooLarge)
            return FtpOutcome::PageTooLarge;
        return result == CURLE_OK ? FtpOutcome::Failed : outcomeOf(result);
    }
    // A data connection closed early still ends with a success reply: the
    // server's own size tells a page cut short on the way.
    std::error_code error;
    const auto arrived = fs::file_size(local, error);
    if (error || (expectedSize >= 0 && static_cast<long long>(arrived) != expectedSize)) {
        removeFile(local);
        return FtpOutcome::Failed;
    }
    if (stamp) {
        stamp->size = static_cast<long long>(arrived);
        stamp->time = time;
    }
    return FtpOutcome::Done;
}

std::string pathFromLogin(const std::vector<std::string>& folders, const std::string& name);
bool fitsInCommand(const std::string& path);
bool beforeLogin(CURLcode result);

// The size the server gives for the page at `path`: SIZE, else MLST or a
// STAT listing line, else a LIST line; -1 when none says. A link's own
// size is not the page's and does not count.
std::optional<long long> pageSize(Session& session, const std::string& address,
                                  const std::string& path, CURLcode& failure)
{
    // Asked by hand, so that a server refusing SIZE is no missing page.
    // Servers give it in image mode only.
    std::string replies;
    failure = session.ask(address, {"*TYPE I", "*SIZE " + path}, &replies);
    if (beforeLogin(failure) || failure == CURLE_OPERATION_TIMEDOUT ||
        failure == CURLE_ABORTED_BY_CALLBACK)
        return std::nullopt;
    // Only a "213" reply gives a size; a refusal leaves it unknown.
    if (const long long size = factsFromReplies(replies).stamp.size; size >= 0)
        return size;
    // A listing may show other files too (the links that point to the page).
    const std::string name = path.substr(path.rfind('/') + 1);
    replies.clear();
    failure = session.ask(address, {"*MLST " + path, "*STAT " + path}, &replies);
    RemoteFacts facts = factsFromReplies(replies, name);
    if (facts.stamp.size < 0 && !facts.link && failure != CURLE_ABORTED_BY_CALLBACK) {
        replies.clear();
        failure = session.list(address, path, replies);
        facts = factsFromReplies(replies, name);
    }
    if (failure == CURLE_ABORTED_BY_CALLBACK)
        return std::nullopt;
    failure = CURLE_OK;
    return facts.link ? -1 : facts.stamp.size;
}

FtpOutcome fetch(Session& session, const std::string& address,
                 const std::vector<std::string>& folders, const std::string& name,
                 const fs::path& local, const FtpOptions& options, FtpResult& result)
{
    long long expectedSize = -1;
    const std::string path = pathFromLogin(folders, name);
    if (fitsInCommand(path)) {
        CURLcode failure = CURLE_OK;
        const std::optional<long long> size = pageSize(session, address, path, failure);
        if (!size)
            return outcomeOf(failure);
        expectedSize = *size;
    }
    const FtpOutcome fetched = downloadInto(session, session.urlOf(address, folders, name), local,
                                            &result.stamp, expectedSize, options.largestPageBytes);
    result.sizeConfirmed = fetched == FtpOutcome::Done && expectedSize >= 0;
    return fetched;
}

// The path of `name` from the login folder, as commands sent by hand name
// it: "a/b/name", or "/a/b/name" from the server's root.
std::string pathFromLogin(const std::vector<std::string>& folders, const std::string& name)
{
    std::string path;
    for (const std::string& folder : folders) {
        if (folder == "/")
            path = "/";
        else
            path += folder + "/";
    }
    return path + name;
}

// A name that a command line can carry as it is: no line end can slip a
// command of its own in.
bool fitsInCommand(const std::string& path)
{
    return path.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

// What the server says of `path`: MLST and a listing line (STAT) in one
// round trip; SIZE and MDTM where MLST gives no stamp, or for a link, whose
// MLST may describe the link rather than the page. Nothing the server
// refuses here counts as an error: an unknown fact stays unknown.
RemoteFacts factsOf(Session& session, const std::string& address, const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string replies;
    session.ask(address, {"*MLST " + path, "*STAT " + path}, &replies);
    RemoteFacts facts = factsFromReplies(replies, name);
    if (!facts.stamp.known() || facts.link) {
        replies.clear();
        session.ask(address, {"*TYPE I", "*SIZE " + path, "*MDTM " + path}, &replies);
        addFacts(facts, factsFromReplies(replies), facts.link);
    }
    // vsftpd's STAT of a link to a file in the same folder lists nothing;
    // the folder's listing shows the link.
    if (facts.found && facts.mode < 0 && !facts.link) {
        const std::string folder = slash == std::string::npos ? "."
                                   : slash == 0               ? "/"
                                                              : path.substr(0, slash);
        replies.clear();
        session.ask(address, {"*STAT " + folder}, &replies);
        addFacts(facts, factsFromReplies(replies, name), false);
    }
    return facts;
}

// The lost-update check before an upload. Done when the page may go up.
FtpOutcome checkPageBeforeUpload(Session& session, const RemoteFacts& page,
                                 const std::string& pageUrl, const UploadGuard& guard,
                                 long long largest)
{
    const bool stampIsProof = stampProvesUnchanged(page.stamp, guard.fetched);
    bool refetched = false;
    if (!stampIsProof) {
        const FtpOutcome again =
            downloadInto(session, pageUrl, guard.refetchFile, nullptr, page.stamp.size, largest);
        // A page that has gone from the server has changed as well.
        if (again == FtpOutcome::FileMissing)
            return FtpOutcome::PageChanged;
        if (again != FtpOutcome::Done)
            return again;
        refetched = true;
    }
    if (guard.decide && guard.decide(refetched) == UploadDecision::Refuse)
        return FtpOutcome::PageChanged;
    return FtpOutcome::Done;
}

// Failures before the server let us in: the page cannot have been touched.
bool beforeLogin(CURLcode result)
{
    return result == CURLE_COULDNT_RESOLVE_HOST || result == CURLE_COULDNT_CONNECT ||
           result == CURLE_LOGIN_DENIED;
}

// The server would not take the file (it answered, and said no).
bool refused(CURLcode result)
{
    return result == CURLE_UPLOAD_FAILED || result == CURLE_REMOTE_ACCESS_DENIED ||
           result == CURLE_REMOTE_FILE_NOT_FOUND || result == CURLE_QUOTE_ERROR ||
           result == CURLE_REMOTE_DISK_FULL;
}

// Writes the page itself. The version of the page as it was is kept
// already (the check keeps it before saying yes), so a cut upload can be
// undone: UploadCut tells the person so. A refused one left the page as it
// was: Failed.
FtpOutcome uploadInPlace(Session& session, const std::string& address, const std::string& path,
                         const std::string& pageUrl, const fs::path& local, curl_off_t size,
                         const RemoteFacts& before)
{
    session.allowCancel(false);
    const CURLcode result = session.upload(pageUrl, local, size);
    if (beforeLogin(result))
        return outcomeOf(result) == FtpOutcome::Done ? FtpOutcome::Failed : outcomeOf(result);
    const RemoteFacts after = factsOf(session, address, path);
    if (result != CURLE_OK) {
        const bool untouched = !before.link && before.stamp.known() && after.stamp == before.stamp;
        return untouched ? FtpOutcome::Failed : FtpOutcome::UploadCut;
    }
    // A server may take a dropped connection for the end of the file.
    if (after.stamp.size >= 0 && after.stamp.size != size)
        return FtpOutcome::UploadCut;
    return FtpOutcome::Done;
}

// Whether the page on the server holds exactly the bytes of `local`, fetched
// again (on a new connection when the last one broke): sizes and times can
// agree by chance, bytes cannot.
bool holdsWhatWasSent(Session& session, const std::string& pageUrl, const fs::path& local,
                      long long largest)
{
    const fs::path check = fs::path(local).concat(".sent");
    const bool same =
        downloadInto(session, pageUrl, check, nullptr, -1, largest) == FtpOutcome::Done &&
        sameFileBytes(check, local);
    removeFile(check);
    return same;
}

// Where the page's file is: its folders and name, as URL and as path from
// the login folder, and what the server says of it.
struct PageFile {
    std::vector<std::string> folders;
    std::string name;
    std::string path;
    RemoteFacts facts;
};

PageFile pageFileAt(Session& session, const std::string& address, std::vector<std::string> folders,
                    std::string name)
{
    PageFile file{std::move(folders), std::move(name), {}, {}};
    file.path = pathFromLogin(file.folders, file.name);
    if (fitsInCommand(file.path))
        file.facts = factsOf(session, address, file.path);
    return file;
}

// The file a link points to, when the server says where and that file is
// there: uploading to it keeps the link, where a rename over the link, or a
// server that will not write through links, would not.
std::optional<PageFile> linkedFile(Session& session, const std::string& address,
                                   const PageFile& link)
{
    const std::string& target = link.facts.linkTarget;
    if (target.empty() || target.ends_with("/"))
        return std::nullopt;
    std::vector<std::string> folders;
    if (target.starts_with("/"))
        folders.push_back("/");
    else
        folders = link.folders;
    std::vector<std::string> names = pathNames(target);
    if (names.empty())
        return std::nullopt;
    const std::string name = names.back();
    names.pop_back();
    folders.insert(folders.end(), names.begin(), names.end());
    PageFile file = pageFileAt(session, address, std::move(folders), name);
    if (!file.facts.found || file.facts.link)
        return std::nullopt;
    return file;
}

FtpOutcome store(Session& session, const std::string& address,
                 const std::vector<std::string>& folders, const std::string& name,
                 const fs::path& local, const UploadGuard* guard, long long largest)
{
    const std::string pageUrl = session.urlOf(address, folders, name);
    if (!fitsInCommand(pathFromLogin(folders, name)))
        return FtpOutcome::FileMissing;
    PageFile file = pageFileAt(session, address, folders, name);
    const RemoteFacts link = file.facts;  // the page as fetched, a link or not
    if (link.link) {
        if (auto target = linkedFile(session, address, file))
            file = std::move(*target);
    }
    // What an ordinary upload would leave alone is never replaced.
    if (file.facts.readOnly)
        return FtpOutcome::PageReadOnly;
    if (guard) {
        const FtpOutcome checked = checkPageBeforeUpload(session, link, pageUrl, *guard, largest);
        if (checked != FtpOutcome::Done)
            return checked;
    }
    // Taken after the check, which may have put the edit into a newer page.
    std::error_code error;
    const auto size = static_cast<curl_off_t>(fs::file_size(local, error));
    if (error)
        return FtpOutcome::Failed;

    const RemoteFacts& page = file.facts;
    const std::string& path = file.path;
    const std::string fileUrl = session.urlOf(address, file.folders, file.name);
    // A hidden name, which web servers do not serve, and not the page's
    // extension, so that it is never served as a page.
    const std::string temporary = ".wexel-upload-" + file.name + ".tmp";
    const std::string temporaryPath = pathFromLogin(file.folders, temporary);
    // A link whose file the server does not show: written through the link.
    if (page.link || !fitsInCommand(temporaryPath))
        return uploadInPlace(session, address, path, fileUrl, local, size, page);

    // Up under a temporary name, then renamed over the page: the page on the
    // server is either the old one or the whole new one.
    CURLcode result = session.upload(session.urlOf(address, file.folders, temporary), local, size);
    if (result != CURLE_OK) {
        if (beforeLogin(result))
            return outcomeOf(result) == FtpOutcome::Done ? FtpOutcome::Failed : outcomeOf(result);
        const bool saidNo = refused(result) || session.fileRefused();
        // Part of it may be there.
        session.allowCancel(false);
        session.ask(address, {"*DELE " + temporaryPath});
        // A folder that takes no new file may still let the page be written.
        if (saidNo)
            return uploadInPlace(session, address, path, fileUrl, local, size, page);
        return FtpOutcome::Failed;
    }
    const RemoteFacts copy = factsOf(session, address, temporaryPath);
    // A server may take a dropped connection for the end of the file, or run
    // out of room without saying so: only a whole copy may replace the page.
    if (copy.stamp.size >= 0 && copy.stamp.size != size) {
        session.ask(address, {"*DELE " + temporaryPath});
        return FtpOutcome::Failed;
    }
    // A new file gets the user's own group, and FTP cannot give it another:
    // only writing the page itself keeps its group.
    const bool keepsGroup = page.group.empty() || copy.group.empty() || page.group == copy.group;
    // The page is about to change: from here on it is finished, not stopped.
    session.allowCancel(false);
    if (keepsGroup) {
        std::vector<std::string> commands;
        if (page.mode >= 0 && page.mode != copy.mode) {
            char mode[16];
            std::snprintf(mode, sizeof mode, "%03o", page.mode & 0777);
            commands.push_back(std::string("SITE CHMOD ") + mode + " " + temporaryPath);
        }
        commands.push_back("RNFR " + temporaryPath);
        commands.push_back("RNTO " + path);
        result = session.ask(address, commands);
        if (result == CURLE_OK)
            return FtpOutcome::Done;
        if (beforeLogin(result) || !refused(result)) {
            // A reply lost on the way may hide a rename that was done.
            const bool renamed =
                !beforeLogin(result) && holdsWhatWasSent(session, fileUrl, local, largest);
            session.ask(address, {"*DELE " + temporaryPath});
            return renamed ? FtpOutcome::Done : FtpOutcome::Failed;
        }
    }
    // The mode or the rename refused, or the group would change: the copy
    // is cleared away and the page itself written instead.
    session.ask(address, {"*DELE " + temporaryPath});
    return uploadInPlace(session, address, path, fileUrl, local, size, page);
}

}  // namespace

FtpResult ftp::run(const FtpRequest& request, const FtpOptions& options)
{
    FtpResult result;

    // A page name that starts with "/" is a path from the server's root, as
    // an FTP client's own "get /page" takes it: the folders do not count
    // then. "/" as a folder name becomes "%2F", the root, in the URL.
    std::vector<std::string> folders;
    if (request.remoteName.starts_with("/")) {
        folders.push_back("/");
    } else {
        for (const std::string& folder : request.folders) {
            for (std::string& name : pathNames(folder))
                folders.push_back(std::move(name));
        }
    }
    // A page name may hold folders of its own; the last name is the file.
    std::vector<std::string> fileNames = pathNames(request.remoteName);
    const bool namesFile = !request.remoteName.empty() && !request.remoteName.ends_with("/");
    const std::optional<std::string> address = serverAddress(request.host);

    Session session(request, options, &result.tls);
    if (!address) {
        result.detail = "not a server address";
    } else if (!namesFile || fileNames.empty()) {
        // A name ending in "/" would fetch a folder listing as the page.
        result.outcome = FtpOutcome::FileMissing;
        result.detail = "no file name";
    } else if (!session.ready()) {
        result.detail = "no transfer handle";
    } else if (!options.pinnedKey.empty() && weakBehindKeptKey(*address, options, result.tls)) {
        result.outcome = FtpOutcome::CertificateNotTrusted;
        result.detail = "weak certificate";
    } else {
        const std::string name = fileNames.back();
        fileNames.pop_back();
        folders.insert(folders.end(), fileNames.begin(), fileNames.end());
        result.outcome =
            request.verb == FtpVerb::Put
                ? store(session, *address, folders, name, request.localFile, request.guard,
                        options.largestPageBytes)
                : fetch(session, *address, folders, name, request.localFile, options, result);
        result.detail = session.detail();
        // Whatever a stopped step left (a temporary copy cleared away, a
        // failed refetch), the person stopped it and nothing was sent.
        if (session.wasCancelled() && result.outcome != FtpOutcome::Done &&
            result.outcome != FtpOutcome::UploadCut)
            result.outcome = FtpOutcome::Cancelled;
        if (result.outcome == FtpOutcome::CertificateNotTrusted)
            explainRefusal(result.tls, *address, request.host, options, session.verifyResult());
    }
    return result;
}
