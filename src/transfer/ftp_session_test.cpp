#include "transfer/ftp_session.h"

#include <gtest/gtest.h>

#include "platform/process.h"
#include "test_support/test_folder.h"
#include "test_support/ftp_test_server.h"

namespace {

using namespace std::string_literals;

const std::string kPage = "<html>\r\n<p>regel</p>\n\xE9\xFF\x00 binair\r\n"
                          "<!-- 8746575538A1 -->\r\nlaatste"s;

std::size_t countOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class FtpClientTest : public ::testing::Test {
  protected:
    // A request for `name` in `folders`; the page's local copy is the file
    // of that name in `temp`.
    FtpRequest request(const std::string& host, const std::string& password,
                       const std::vector<std::string>& folders, const std::string& name,
                       FtpVerb verb)
    {
        const std::string local = name.substr(name.find_last_of('/') + 1);
        return {.host = host,
                .user = "jan",
                .password = password,
                .folders = folders,
                .remoteName = name,
                .verb = verb,
                .localFile = temp / (local.empty() ? "page" : local)};
    }

    FtpResult get(const std::string& host, const std::string& password,
                  const std::vector<std::string>& folders, const std::string& name,
                  const FtpOptions& options = {})
    {
        return ftp::run(request(host, password, folders, name, FtpVerb::Get), options);
    }

    // A Get of "a.html"; what it learnt of TLS goes into `tls`.
    FtpOutcome runGet(const std::string& host, const FtpOptions& options, TlsReport* tls = nullptr)
    {
        const FtpResult result = get(host, "geheim", {}, "a.html", options);
        if (tls)
            *tls = result.tls;
        return result.outcome;
    }
    FtpResult put(const std::string& host, const std::string& name, const FtpOptions& options = {},
                  const UploadGuard* guard = nullptr, const std::vector<std::string>& folders = {})
    {
        FtpRequest put = request(host, "geheim", folders, name, FtpVerb::Put);
        put.guard = guard;
        return ftp::run(put, options);
    }

    TestFolder root;
    TestFolder temp;
    TestFolder work;
};

}  // namespace

TEST_F(FtpClientTest, FetchBringsThePageByteForByte)
{
    const std::string& page = kPage;
    std::filesystem::create_directories(root / "www" / "my pages");
    writeWholeFile(root / "www" / "my pages" / "a #1%?.html", page);
    FtpTestServer server(root.path(), work.path());
    ASSERT_TRUE(server.running());

    const FtpResult result = get(server.address(), "geheim", {"www", "my pages"}, "a #1%?.html");
    EXPECT_EQ(result.outcome, FtpOutcome::Done);
    EXPECT_EQ(readWholeFile(temp / "a #1%?.html"), page);
    EXPECT_EQ(result.detail.find("geheim"), std::string::npos) << result.detail;
    EXPECT_EQ(server.commands().find("geheim"), std::string::npos);
}

TEST_F(FtpClientTest, FetchFailuresGiveTheirOutcomeAndNoPage)
{
    writeWholeFile(root / "a.html", "x");
    FtpTestServer server(root.path(), work.path());
    ASSERT_TRUE(server.running());
    const std::string closed = "127.0.0.1:" + std::to_string(closedLoopbackPort());

    struct Case {
        std::string host;
        std::string password;
        std::vector<std::string> folders;
        std::string file;
        FtpOutcome outcome;
    };
    const Case cases[] = {
        {server.address(), "fout", {}, "a.html", FtpOutcome::LoginRefused},
        {server.address(), "geheim", {}, "weg.html", FtpOutcome::FileMissing},
        {server.address(), "geheim", {"geen-map"}, "a.html", FtpOutcome::FileMissing},
        {closed, "geheim", {}, "a.html", FtpOutcome::Failed},
        {"nosuchhost.invalid", "geheim", {}, "a.html", FtpOutcome::Failed},
        {"host name@evil", "geheim", {}, "a.html", FtpOutcome::Failed},
        {server.address(), "geheim", {}, "map/", FtpOutcome::FileMissing},
    };
    for (const Case& c : cases) {
        const FtpResult result = get(c.host, c.password, c.folders, c.file);
        EXPECT_EQ(result.outcome, c.outcome) << c.host << " " << c.file;
        // The server's or the library's own words say why.
        EXPECT_FALSE(result.detail.empty()) << c.host << " " << c.file;
        EXPECT_FALSE(std::filesystem::exists(temp / "a.html")) << c.host;
        EXPECT_FALSE(std::filesystem::exists(temp / "weg.html"));
    }
}

TEST_F(FtpClientTest, ServerThatNeverAnswersEndsWithinTheLimit)
{
    FtpTestServer server(root.path(), work.path(), {"--silent"});
    ASSERT_TRUE(server.running());
    EXPECT_EQ(get(server.address(), "geheim", {}, "a.html",
                  {.connectSeconds = 2,
                   .replySeconds = 2,
                   .stallSeconds = 2,
                   .certificateAuthorities = {}})
                  .outcome,
              FtpOutcome::Failed);
}

TEST_F(FtpClientTest, ServerThatHangsMidDownloadEndsWithinTheLimit)
{
    // Half the page arrives, then the server says nothing more: the stall
    // limit ends the run, and no half page is left as the page copy.
    const std::string page(200000, 'x');
    writeWholeFile(root / "a.html", page);
    FtpTestServer server(
        root.path(), work.path(),
        {"--stall-retr-at", std::to_string(page.size() / 2), "--retr-block", "4096"});
    ASSERT_TRUE(server.running());
    EXPECT_EQ(get(server.address(), "geheim", {}, "a.html",
                  {.connectSeconds = 2,
                   .replySeconds = 2,
                   .stallSeconds = 2,
                   .certificateAuthorities = {}})
                  .outcome,
              FtpOutcome::Failed);
    EXPECT_FALSE(std::filesystem::exists(temp / "a.html"));
}

TEST_F(FtpClientTest, ExplicitTlsWithTheCertificateChecked)
{
    const auto key = work / "server.key";
    const auto certificate = work / "server.crt";
    const auto made =
        runProgramQuietly({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                           key.string(), "-out", certificate.string(), "-days", "1", "-subj",
                           "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    if (!made || *made != 0)
        GTEST_SKIP() << "openssl could not make a test certificate";
    writeWholeFile(root / "a.html", "over TLS\r\n");
    FtpTestServer server(root.path(), work.path(),
                         {"--tls-cert", certificate.string(), "--tls-key", key.string()});
    ASSERT_TRUE(server.running());
    // A certificate nobody vouches for: no connection, no password sent.
    EXPECT_EQ(get(server.address(), "geheim", {}, "a.html").outcome,
              FtpOutcome::CertificateNotTrusted);
    EXPECT_EQ(server.commands().find("PASS"), std::string::npos);

    // Trusted: the login and the page go over TLS (the server refuses them
    // otherwise).
    FtpOptions trusting;
    trusting.certificateAuthorities = certificate.string();
    EXPECT_EQ(get(server.address(), "geheim", {}, "a.html", trusting).outcome, FtpOutcome::Done);
    EXPECT_EQ(readWholeFile(temp / "a.html"), "over TLS\r\n");
    EXPECT_NE(server.commands().find("AUTH TLS"), std::string::npos);
    EXPECT_NE(server.commands().find("PROT P"), std::string::npos);

    writeWholeFile(temp / "a.html", "terug over TLS\r\n");
    EXPECT_EQ(put(server.address(), "a.html", trusting).outcome, FtpOutcome::Done);
    EXPECT_EQ(readWholeFile(root / "a.html"), "terug over TLS\r\n");
}

TEST_F(FtpClientTest, UploadReplacesThePageThroughATemporaryName)
{
    const std::string& page = kPage;
    std::filesystem::create_directories(root / "www");
    writeWholeFile(root / "www" / "my page.html", "old");
    writeWholeFile(temp / "my page.html", page);
    FtpTestServer server(root.path(), work.path());
    ASSERT_TRUE(server.running());

    EXPECT_EQ(put(server.address(), "my page.html", {}, nullptr, {"www"}).outcome,
              FtpOutcome::Done);
    EXPECT_EQ(readWholeFile(root / "www" / "my page.html"), page);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root / "www"), {}), 1);
    const std::string commands = server.commands();
    // Hidden, and named by its path from the login folder.
    EXPECT_NE(commands.find("STOR www/.wexel-upload-my page.html.tmp"), std::string::npos)
        << commands;
    EXPECT_NE(commands.find("RNTO www/my page.html"), std::string::npos) << commands;
}

TEST_F(FtpClientTest, UploadWhereRenameIsRefusedStillSendsThePage)
{
    writeWholeFile(root / "a.html", "old");
    writeWholeFile(temp / "a.html", "new page\r\n");
    FtpTestServer server(root.path(), work.path(), {"--refuse-rename"});
    ASSERT_TRUE(server.running());

    EXPECT_EQ(put(server.address(), "a.html").outcome, FtpOutcome::Done);
    EXPECT_EQ(readWholeFile(root / "a.html"), "new page\r\n");
    EXPECT_FALSE(std::filesystem::exists(root / ".wexel-upload-a.html.tmp"));
}

TEST_F(FtpClientTest, FailedUploadIsReportedAndLeavesThePageAsItWas)
{
    for (const char* fault : {"--refuse-stor", "--cut-stor"}) {
        writeWholeFile(root / "a.html", "old");
        writeWholeFile(temp / "a.html", std::string(200000, 'x'));
        FtpTestServer server(root.path(), work.path(), {fault});
        ASSERT_TRUE(server.running());

        EXPECT_NE(put(server.address(), "a.html").outcome, FtpOutcome::Done) << fault;
        EXPECT_EQ(readWholeFile(root / "a.html"), "old") << fault;
        EXPECT_NE(server.commands().find("STOR"), std::string::npos) << fault;
        EXPECT_FALSE(std::filesystem::exists(root / ".wexel-upload-a.html.tmp")) << fault;
    }
}

TEST_F(FtpClientTest, FetchRecordsTheSizeAndTimeOfThePage)
{
    writeWholeFile(root / "a.html", kPage);
    std::filesystem::last_write_time(root / "a.html",
                                     std::filesystem::file_time_type::clock::now() -
                                         std::chrono::hours(24 * 400));
    for (bool answers : {true, false}) {
        SCOPED_TRACE(answers);
        FtpTestServer server(root.path(), work.path(),
                             answers ? std::vector<std::string>{}
                                     : std::vector<std::string>{"--no-size-mdtm"});
        ASSERT_TRUE(server.running());
        const FtpResult result = get(server.address(), "geheim", {}, "a.html");
        EXPECT_EQ(result.outcome, FtpOutcome::Done);
        const RemoteStamp& stamp = result.stamp;
        EXPECT_EQ(stamp.size, static_cast<long long>(kPage.size()));
        if (answers) {
            // About 400 days ago (the server's clock is this machine's).
            const long long age = std::time(nullptr) - stamp.time;
            EXPECT_GT(age, 399LL * 24 * 3600);
            EXPECT_LT(age, 401LL * 24 * 3600);
        } else {
            EXPECT_EQ(stamp.time, -1);
        }
    }
}

// The check before the upload: the page goes up when its stamp is the
// fetch's, is fetched again when it is not (or the server does not say),
// and stays as it is when the guard refuses.
TEST_F(FtpClientTest, UploadChecksThePageFirst)
{
    struct Case {
        const char* name;
        std::vector<std::string> serverOptions;
        bool changeMeanwhile;
        UploadDecision decision;
        bool refetchExpected;
        FtpOutcome outcome;
    };
    const Case cases[] = {
        // A small page is compared byte for byte even with its stamp unchanged.
        {"unchanged", {}, false, UploadDecision::Upload, true, FtpOutcome::Done},
        {"changed, sent", {}, true, UploadDecision::Upload, true, FtpOutcome::Done},
        {"changed, refused", {}, true, UploadDecision::Refuse, true, FtpOutcome::PageChanged},
        {"server says nothing",
         {"--no-size-mdtm"},
         false,
         UploadDecision::Upload,
         true,
         FtpOutcome::Done},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeWholeFile(root / "a.html", "fetched page\n");
        FtpTestServer server(root.path(), work.path(), c.serverOptions);
        ASSERT_TRUE(server.running());
        const FtpResult fetched = get(server.address(), "geheim", {}, "a.html");
        ASSERT_EQ(fetched.outcome, FtpOutcome::Done);
        const RemoteStamp stamp = fetched.stamp;
        if (c.changeMeanwhile) {
            writeWholeFile(root / "a.html", "builder's page\n");
            std::filesystem::last_write_time(root / "a.html",
                                             std::filesystem::file_time_type::clock::now() -
                                                 std::chrono::hours(1));
        }

        const std::string onServer = c.changeMeanwhile ? "builder's page\n" : "fetched page\n";
        writeWholeFile(temp / "a.html", "edited page\n");
        std::string seen = "<not called>";
        UploadGuard guard{stamp, work / "again.html", [&](bool refetched) {
                              seen = refetched ? readWholeFile(work / "again.html") : "";
                              return c.decision;
                          }};
        EXPECT_EQ(put(server.address(), "a.html", {}, &guard).outcome, c.outcome);
        EXPECT_EQ(seen, c.refetchExpected ? onServer : "");
        EXPECT_EQ(readWholeFile(root / "a.html"),
                  c.outcome == FtpOutcome::Done ? "edited page\n" : onServer);
        // One login for the fetch, one for the upload with its check.
        EXPECT_EQ(countOf(server.commands(), "USER "), 2u);
        EXPECT_EQ(countOf(server.commands(), "RETR "), c.refetchExpected ? 2u : 1u);
        EXPECT_EQ(countOf(server.commands(), "STOR "), c.outcome == FtpOutcome::Done ? 1u : 0u);
    }
}

// User name and password travel as they are: a blank in the user name no
// longer moves its tail into the password.
TEST_F(FtpClientTest, UserNameWithABlankReachesTheServerWhole)
{
    writeWholeFile(root / "a.html", "x");
    FtpTestServer server(root.path(), work.path());
    ASSERT_TRUE(server.running());
    FtpRequest fetch = request(server.address(), "geheim", {}, "a.html", FtpVerb::Get);
    fetch.user = "jan de vries";
    EXPECT_EQ(ftp::run(fetch).outcome, FtpOutcome::LoginRefused);
    EXPECT_NE(server.commands().find("USER jan de vries"), std::string::npos) << server.commands();
}

namespace {

// Certificates made by the test with the openssl tool: a test authority and
// server certificates it signs, or that sign themselves.
class TestCertificates {
  public:
    explicit TestCertificates(const std::filesystem::path& folder) : folder_(folder)
    {
        made_ = run({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                     "ec_paramgen_curve:P-256", "-nodes", "-keyout", key("ca"), "-out",
                     certificate("ca"), "-days", "2", "-subj", "/CN=Wexel test CA"});
    }
    bool made() const { return made_; }

    // A certificate `name` for `altName` ("IP:127.0.0.1"), signed by the
    // test authority for `days` (-1: expired yesterday), or by itself.
    bool make(const std::string& name, const std::string& altName, int days = 2,
              bool selfSigned = false)
    {
        const auto extensions = folder_ / (name + ".ext");
        writeWholeFile(extensions, "subjectAltName=" + altName + "\n");
        if (selfSigned)
            return made_ && run({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                                 "ec_paramgen_curve:P-256", "-nodes", "-keyout", key(name), "-out",
                                 certificate(name), "-days", std::to_string(days), "-subj",
                                 "/CN=" + name, "-addext", "subjectAltName=" + altName});
        const auto request = (folder_ / (name + ".csr")).string();
        return made_ &&
               run({"openssl", "req", "-new", "-newkey", "ec", "-pkeyopt",
                    "ec_paramgen_curve:P-256", "-nodes", "-keyout", key(name), "-out", request,
                    "-subj", "/CN=" + name}) &&
               run({"openssl", "x509", "-req", "-in", request, "-CA", certificate("ca"), "-CAkey",
                    key("ca"), "-CAcreateserial", "-out", certificate(name), "-days",
                    std::to_string(days), "-extfile", extensions.string()});
    }

    std::string certificate(const std::string& name) const
    {
        return (folder_ / (name + ".crt")).string();
    }
    std::string key(const std::string& name) const { return (folder_ / (name + ".key")).string(); }
    CertificateFacts facts(const std::string& name) const
    {
        return certificateFacts(derFromPem(readWholeFile(certificate(name))).value_or(""))
            .value_or(CertificateFacts{});
    }
    std::vector<std::string> serverOptions(const std::string& name) const
    {
        return {"--tls-cert", certificate(name), "--tls-key", key(name)};
    }

  private:
    static bool run(const std::vector<std::string>& arguments)
    {
        const auto code = runProgramQuietly(arguments);
        return code && *code == 0;
    }

    std::filesystem::path folder_;
    bool made_ = false;
};

bool sentLogin(const FtpTestServer& server)
{
    const std::string commands = server.commands();
    return commands.find("USER") != std::string::npos || commands.find("PASS") != std::string::npos;
}

}  // namespace

// A refused certificate is named, and read on a connection that ends right
// after the handshake: the server never sees the login.
TEST_F(FtpClientTest, RefusedCertificateIsExplainedWithoutTheLogin)
{
    TestCertificates made(work.path());
    std::filesystem::create_directory(work / "stranger");
    TestCertificates strangerAuthority(work / "stranger");
    if (!made.made() || !made.make("good", "IP:127.0.0.1") ||
        !made.make("expired", "IP:127.0.0.1", -1) ||
        !made.make("elsewhere", "DNS:ftp.provider.example") ||
        !made.make("own", "IP:127.0.0.1", 2, true) || !strangerAuthority.made())
        GTEST_SKIP() << "openssl could not make the test certificates";
    writeWholeFile(root / "a.html", "over TLS\r\n");

    struct Case {
        const char* certificate;
        std::string authorities;  // the CA file the client trusts
        CertificateProblem problem;
    };
    const Case cases[] = {
        {"good", strangerAuthority.certificate("ca"), CertificateProblem::UnknownIssuer},
        {"own", made.certificate("ca"), CertificateProblem::SelfSigned},
        {"expired", made.certificate("ca"), CertificateProblem::Expired},
        {"elsewhere", made.certificate("ca"), CertificateProblem::NameMismatch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.certificate);
        FtpTestServer server(root.path(), work.path(), made.serverOptions(c.certificate));
        ASSERT_TRUE(server.running());
        FtpOptions options;
        options.certificateAuthorities = c.authorities;
        TlsReport tls;
        EXPECT_EQ(runGet(server.address(), options, &tls), FtpOutcome::CertificateNotTrusted);
        EXPECT_EQ(tls.problem, c.problem);
        ASSERT_TRUE(tls.certificate.has_value());
        EXPECT_EQ(tls.certificate->fingerprint, made.facts(c.certificate).fingerprint);
        EXPECT_TRUE(tls.spokeTls);
        EXPECT_FALSE(sentLogin(server)) << server.commands();
        EXPECT_FALSE(std::filesystem::exists(temp / "a.html"));
    }

    // The same server with its authority trusted: the login and the page,
    // TLS required or not.
    FtpTestServer server(root.path(), work.path(), made.serverOptions("good"));
    ASSERT_TRUE(server.running());
    FtpOptions trusting;
    trusting.certificateAuthorities = made.certificate("ca");
    trusting.requireTls = true;
    TlsReport tls;
    EXPECT_EQ(runGet(server.address(), trusting, &tls), FtpOutcome::Done);
    EXPECT_TRUE(tls.spokeTls);
    EXPECT_FALSE(tls.problem.has_value());
    EXPECT_EQ(tls.certificate->fingerprint, made.facts("good").fingerprint);
}

// A kept certificate's key stands in for the system's trust: that key lets
// the login through, any other ends the connection before it.
TEST_F(FtpClientTest, KeptKeyTrustsThatCertificateOnly)
{
    TestCertificates made(work.path());
    if (!made.made() || !made.make("own", "DNS:shared.provider.example", 2, true) ||
        !made.make("other", "DNS:shared.provider.example", 2, true))
        GTEST_SKIP() << "openssl could not make the test certificates";
    writeWholeFile(root / "a.html", "vertrouwd\r\n");
    FtpTestServer server(root.path(), work.path(), made.serverOptions("own"));
    ASSERT_TRUE(server.running());

    FtpOptions changed;
    changed.pinnedKey = made.facts("other").pinnedKey;
    TlsReport refused;
    EXPECT_EQ(runGet(server.address(), changed, &refused), FtpOutcome::CertificateNotTrusted);
    EXPECT_EQ(refused.problem, CertificateProblem::Changed);
    ASSERT_TRUE(refused.certificate.has_value());
    EXPECT_EQ(refused.certificate->fingerprint, made.facts("own").fingerprint);
    EXPECT_FALSE(sentLogin(server)) << server.commands();

    // The kept key of this very certificate: a name that does not match and
    // an issuer nobody knows no longer count.
    FtpOptions kept;
    kept.pinnedKey = made.facts("own").pinnedKey;
    EXPECT_EQ(runGet(server.address(), kept), FtpOutcome::Done);
    EXPECT_EQ(readWholeFile(temp / "a.html"), "vertrouwd\r\n");
    writeWholeFile(temp / "a.html", "terug\r\n");
    EXPECT_EQ(put(server.address(), "a.html", kept).outcome, FtpOutcome::Done);
    EXPECT_EQ(readWholeFile(root / "a.html"), "terug\r\n");
}

// A server that spoke TLS before must keep doing so: a server (or a relay)
// that answers AUTH TLS with 500 is left before the user name is sent.
TEST_F(FtpClientTest, RequiredTlsRefusesAServerWithout)
{
    writeWholeFile(root / "a.html", "klare tekst\r\n");
    FtpTestServer plain(root.path(), work.path());
    ASSERT_TRUE(plain.running());

    FtpOptions required;
    required.requireTls = true;
    FtpOptions pinned;
    pinned.pinnedKey = "sha256//LL9drad7VyZFv853LkucUbEQA6V6BbJjc7py/a8hGnU=";
    for (const FtpOptions& options : {required, pinned}) {
        TlsReport tls;
        EXPECT_EQ(runGet(plain.address(), options, &tls), FtpOutcome::TlsNotOffered);
        EXPECT_FALSE(tls.spokeTls);
        EXPECT_NE(plain.commands().find("AUTH TLS"), std::string::npos);
        EXPECT_FALSE(sentLogin(plain)) << plain.commands();
        EXPECT_FALSE(std::filesystem::exists(temp / "a.html"));
    }

    // Not required: the same server is still served in plain FTP.
    TlsReport tls;
    EXPECT_EQ(runGet(plain.address(), {}, &tls), FtpOutcome::Done);
    EXPECT_FALSE(tls.spokeTls);
}

// A server that ends a download early with a success reply: the page's size,
// from SIZE, MLST, a STAT line or a LIST line, whichever the server gives,
// tells it was cut. Only a server that gives none leaves the size unknown.
TEST_F(FtpClientTest, ADownloadShortOfTheServersSizeFails)
{
    const std::string page = std::string(2900, 'x') + "</html>\n";
    const std::string cutAt = std::to_string(page.size() * 8 / 10);
    struct Case {
        const char* name;
        std::vector<std::string> serverOptions;
        FtpOutcome outcome;
        bool sizeConfirmed;
    };
    const std::vector<std::string> noSize = {"--no-size-mdtm", "--no-stat", "--no-list"};
    const Case cases[] = {
        {"whole, SIZE", {}, FtpOutcome::Done, true},
        {"whole, STAT only", {"--no-size-mdtm"}, FtpOutcome::Done, true},
        {"whole, no size at all", noSize, FtpOutcome::Done, false},
        {"cut, SIZE", {"--short-retr-at", cutAt}, FtpOutcome::Failed, false},
        {"cut, MLST", {"--no-stat", "--short-retr-at", cutAt}, FtpOutcome::Failed, false},
        {"cut, STAT", {"--no-size-mdtm", "--short-retr-at", cutAt}, FtpOutcome::Failed, false},
        {"cut, LIST",
         {"--no-size-mdtm", "--no-stat", "--short-retr-at", cutAt},
         FtpOutcome::Failed,
         false},
        {"cut, no size at all",
         {"--no-size-mdtm", "--no-stat", "--no-list", "--short-retr-at", cutAt},
         FtpOutcome::Done,
         false},
    };
    writeWholeFile(root / "a.html", page);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(temp / "a.html");
        FtpTestServer server(root.path(), work.path(), c.serverOptions);
        ASSERT_TRUE(server.running());
        const FtpResult result = get(server.address(), "geheim", {}, "a.html");
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.sizeConfirmed, c.sizeConfirmed);
        EXPECT_EQ(std::filesystem::exists(temp / "a.html"), c.outcome == FtpOutcome::Done);
    }
}

// A page that trickles in is given up once it moves slower than the limit
// for the stall time; a page larger than the largest page is stopped as soon
// as it passes it, or not begun when the server's size says so.
TEST_F(FtpClientTest, TricklingAndEndlessPagesAreGivenUp)
{
    writeWholeFile(root / "a.html", std::string(3000, 'x'));
    FtpOptions options;
    options.stallSeconds = 2;
    {
        // 100 bytes a second: 30 s for the page, given up after about 2.
        FtpTestServer server(root.path(), work.path(), {"--slow-retr", "1", "--retr-block", "100"});
        ASSERT_TRUE(server.running());
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(get(server.address(), "geheim", {}, "a.html", options).outcome,
                  FtpOutcome::Failed);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
        EXPECT_FALSE(std::filesystem::exists(temp / "a.html"));
    }
    options.largestPageBytes = 1024 * 1024;
    {
        FtpTestServer server(root.path(), work.path(),
                             {"--no-size-mdtm", "--no-stat", "--no-list", "--endless-retr"});
        ASSERT_TRUE(server.running());
        EXPECT_EQ(get(server.address(), "geheim", {}, "a.html", options).outcome,
                  FtpOutcome::PageTooLarge);
        EXPECT_FALSE(std::filesystem::exists(temp / "a.html"));
    }
    options.largestPageBytes = 2999;
    {
        FtpTestServer server(root.path(), work.path());
        ASSERT_TRUE(server.running());
        EXPECT_EQ(get(server.address(), "geheim", {}, "a.html", options).outcome,
                  FtpOutcome::PageTooLarge);
        EXPECT_EQ(server.commands().find("RETR"), std::string::npos) << server.commands();
        options.largestPageBytes = 3000;
        EXPECT_EQ(get(server.address(), "geheim", {}, "a.html", options).outcome, FtpOutcome::Done);
    }
}

// The cancel check stops a download under way, and an upload before any of
// the page goes up: nothing is left behind, and the page stays as it was.
TEST_F(FtpClientTest, TheCancelCheckStopsTheTransfer)
{
    writeWholeFile(root / "a.html", std::string(3000, 'x'));
    FtpTestServer server(root.path(), work.path(), {"--slow-retr", "0.5", "--retr-block", "500"});
    ASSERT_TRUE(server.running());
    const auto start = std::chrono::steady_clock::now();
    FtpOptions options;
    options.cancelled = [&] {
        return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(700);
    };
    const FtpResult fetched = get(server.address(), "geheim", {}, "a.html", options);
    EXPECT_EQ(fetched.outcome, FtpOutcome::Cancelled);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
    EXPECT_FALSE(std::filesystem::exists(temp / "a.html"));

    // Stopped right after the check before the upload said yes.
    bool checked = false;
    options.cancelled = [&] { return checked; };
    const UploadGuard guard{.fetched = {}, .refetchFile = temp / "again.html", .decide = [&](bool) {
                                checked = true;
                                return UploadDecision::Upload;
                            }};
    writeWholeFile(temp / "a.html", "nieuw\n");
    EXPECT_EQ(put(server.address(), "a.html", options, &guard).outcome, FtpOutcome::Cancelled);
    EXPECT_TRUE(checked);
    EXPECT_EQ(readWholeFile(root / "a.html"), std::string(3000, 'x'));
    EXPECT_EQ(server.commands().find("STOR"), std::string::npos) << server.commands();
    EXPECT_FALSE(std::filesystem::exists(root / ".wexel-upload-a.html.tmp"));
}

// A weak certificate (RSA 1024, SHA-1) is named as such, and a key kept for
// it no longer lets the login through: the certificate is read before the
// login, and its weakness ends the run.
TEST_F(FtpClientTest, AWeakCertificateEndsTheRunBeforeTheLogin)
{
    const std::string certificate = (work / "weak.crt").string();
    const std::string key = (work / "weak.key").string();
    const auto made =
        runProgramQuietly({"openssl", "req", "-x509", "-newkey", "rsa:1024", "-sha1", "-nodes",
                           "-keyout", key, "-out", certificate, "-days", "2", "-subj", "/CN=weak",
                           "-addext", "subjectAltName=IP:127.0.0.1"});
    if (!made || *made != 0)
        GTEST_SKIP() << "openssl could not make the test certificate";
    const CertificateFacts facts =
        certificateFacts(derFromPem(readWholeFile(certificate)).value_or("")).value();
    writeWholeFile(root / "a.html", "zwak\r\n");
    FtpTestServer server(root.path(), work.path(),
                         {"--tls-cert", certificate, "--tls-key", key, "--weak-tls"});
    ASSERT_TRUE(server.running());

    FtpOptions trustedByHand;
    trustedByHand.pinnedKey = facts.pinnedKey;
    for (const FtpOptions& options : {FtpOptions{}, trustedByHand}) {
        SCOPED_TRACE(options.pinnedKey);
        TlsReport tls;
        EXPECT_EQ(runGet(server.address(), options, &tls), FtpOutcome::CertificateNotTrusted);
        EXPECT_EQ(tls.problem, CertificateProblem::Weak);
        ASSERT_TRUE(tls.certificate.has_value());
        EXPECT_EQ(tls.certificate->fingerprint, facts.fingerprint);
        EXPECT_FALSE(sentLogin(server)) << server.commands();
        EXPECT_FALSE(std::filesystem::exists(temp / "a.html"));
    }
}
