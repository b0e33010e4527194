#include "transfer/ftp_client.h"

#include <gtest/gtest.h>

#include "platform/process.h"
#include "test_support/test_folder.h"
#include "test_support/ftp_test_server.h"

namespace {

using namespace std::string_literals;

const std::string kPage = "<html>\r\n<p>regel</p>\n\xE9\xFF\x00 binair\r\n"
                          "<!-- 8746575538A1 -->\r\nlaatste"s;

std::vector<std::string> logLinesOf(const std::filesystem::path& log)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : readWholeFile(log)) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    return lines;
}

// The log line that follows the first line starting with `command`.
std::string lineAfter(const std::vector<std::string>& log, const std::string& command)
{
    for (std::size_t i = 0; i + 1 < log.size(); ++i) {
        if (log[i].starts_with(command))
            return log[i + 1];
    }
    return "<none>";
}

std::size_t countOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class FtpClientTest : public ::testing::Test {
  protected:
    void writeScript(const std::string& host, const std::string& password,
                     const std::vector<std::string>& folders, const std::string& verbLine)
    {
        std::string script = "open " + host + "\r\nUSER jan " + password + "\r\ntype ascii\r\n";
        for (const std::string& folder : folders)
            script += "cd " + folder + "\r\n";
        script += verbLine + "\r\nquit\r\n";
        writeWholeFile(script_, script);
    }

    FtpOutcome run(const FtpOptions& options = {})
    {
        return runFtpScript(script_, temp.path(), temp / "wexel.004", options);
    }

    std::vector<std::string> log() { return logLinesOf(temp / "wexel.004"); }

    TestFolder root;
    TestFolder temp;
    TestFolder work;
    std::filesystem::path script_ = temp / "wexel.ans";
};

}  // namespace

TEST(FtpClientLogTest, OutcomeLinesFollowTheirCommands)
{
    const std::vector<std::string> script = {"open host", "USER jan geheim",  "type ascii",
                                             "cd www",    "Get \"a b.html\"", "quit"};
    struct Case {
        FtpOutcome outcome;
        const char* afterUser;
        const char* afterGet;
    };
    const Case cases[] = {
        {FtpOutcome::Done, "type ascii", "quit"},
        {FtpOutcome::LoginRefused, "Login failed.", "Not connected."},
        {FtpOutcome::FileMissing, "type ascii", "550 a b.html: No such file or directory (detail)"},
        {FtpOutcome::Failed, "type ascii", "I won't open a connection to host (detail)"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> log = ftpLogLines(script, c.outcome, "detail");
        EXPECT_EQ(lineAfter(log, "USER "), c.afterUser);
        EXPECT_EQ(lineAfter(log, "Get "), c.afterGet);
        EXPECT_EQ(log[1], "USER jan") << "the password stays out of the log";
    }
}

TEST_F(FtpClientTest, FetchBringsThePageByteForByte)
{
    const std::string& page = kPage;
    std::filesystem::create_directories(root / "www" / "my pages");
    writeWholeFile(root / "www" / "my pages" / "a #1%?.html", page);
    FtpTestServer server(root.path(), work.path());
    ASSERT_TRUE(server.running());

    writeScript(server.address(), "geheim", {"www", "my pages"}, "Get \"a #1%?.html\"");
    EXPECT_EQ(run(), FtpOutcome::Done);
    EXPECT_EQ(readWholeFile(temp / "a #1%?.html"), page);
    const auto lines = log();
    EXPECT_EQ(lineAfter(lines, "Get "), "quit");
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("geheim"), std::string::npos) << line;
    EXPECT_EQ(server.commands().find("geheim"), std::string::npos);
}

TEST_F(FtpClientTest, FetchFailuresLeaveTheirLogLineAndNoPage)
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
        std::string afterUser;
        std::string afterGet;
    };
    const Case cases[] = {
        {server.address(),
         "fout",
         {},
         "a.html",
         FtpOutcome::LoginRefused,
         "Login failed.",
         "Not connected."},
        {server.address(),
         "geheim",
         {},
         "weg.html",
         FtpOutcome::FileMissing,
         "type ascii",
         "No such file or directory"},
        {server.address(),
         "geheim",
         {"geen-map"},
         "a.html",
         FtpOutcome::FileMissing,
         "type ascii",
         "No such file or directory"},
        {closed,
         "geheim",
         {},
         "a.html",
         FtpOutcome::Failed,
         "type ascii",
         "I won't open a connection to " + closed},
        {"nosuchhost.invalid",
         "geheim",
         {},
         "a.html",
         FtpOutcome::Failed,
         "type ascii",
         "I won't open a connection to nosuchhost.invalid"},
        {"host name@evil",
         "geheim",
         {},
         "a.html",
         FtpOutcome::Failed,
         "type ascii",
         "I won't open a connection to"},
        {server.address(),
         "geheim",
         {},
         "map/",
         FtpOutcome::FileMissing,
         "type ascii",
         "No such file or directory"},
    };
    for (const Case& c : cases) {
        writeScript(c.host, c.password, c.folders, "Get \"" + c.file + "\"");
        EXPECT_EQ(run(), c.outcome) << c.host << " " << c.file;
        const auto lines = log();
        EXPECT_EQ(lineAfter(lines, "USER ").find(c.afterUser), 0u) << c.host << " " << c.file;
        EXPECT_NE(lineAfter(lines, "Get ").find(c.afterGet), std::string::npos)
            << lineAfter(lines, "Get ");
        EXPECT_FALSE(std::filesystem::exists(temp / "a.html")) << c.host;
        EXPECT_FALSE(std::filesystem::exists(temp / "weg.html"));
    }
}

TEST_F(FtpClientTest, ServerThatNeverAnswersEndsWithinTheLimit)
{
    FtpTestServer server(root.path(), work.path(), {"--silent"});
    ASSERT_TRUE(server.running());
    writeScript(server.address(), "geheim", {}, "Get \"a.html\"");
    EXPECT_EQ(run({.connectSeconds = 2,
                   .replySeconds = 2,
                   .stallSeconds = 2,
                   .certificateAuthorities = {}}),
              FtpOutcome::Failed);
    EXPECT_NE(lineAfter(log(), "Get ").find("I won't open a connection to"), std::string::npos);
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
    writeScript(server.address(), "geheim", {}, "Get \"a.html\"");
    EXPECT_EQ(run({.connectSeconds = 2,
                   .replySeconds = 2,
                   .stallSeconds = 2,
                   .certificateAuthorities = {}}),
              FtpOutcome::Failed);
    EXPECT_NE(lineAfter(log(), "Get ").find("I won't open a connection to"), std::string::npos);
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
    writeScript(server.address(), "geheim", {}, "Get \"a.html\"");

    // A certificate nobody vouches for: no connection, no password sent.
    EXPECT_EQ(run(), FtpOutcome::CertificateNotTrusted);
    EXPECT_EQ(server.commands().find("PASS"), std::string::npos);

    // Trusted: the login and the page go over TLS (the server refuses them
    // otherwise).
    FtpOptions trusting;
    trusting.certificateAuthorities = certificate.string();
    EXPECT_EQ(run(trusting), FtpOutcome::Done);
    EXPECT_EQ(readWholeFile(temp / "a.html"), "over TLS\r\n");
    EXPECT_NE(server.commands().find("AUTH TLS"), std::string::npos);
    EXPECT_NE(server.commands().find("PROT P"), std::string::npos);

    writeWholeFile(temp / "a.html", "terug over TLS\r\n");
    writeScript(server.address(), "geheim", {}, "Put \"a.html\"");
    EXPECT_EQ(runFtpScript(script_, temp.path(), {}, trusting), FtpOutcome::Done);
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

    writeScript(server.address(), "geheim", {"www"}, "Put \"my page.html\"");
    EXPECT_EQ(runFtpScript(script_, temp.path(), {}), FtpOutcome::Done);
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

    writeScript(server.address(), "geheim", {}, "Put \"a.html\"");
    EXPECT_EQ(runFtpScript(script_, temp.path(), {}), FtpOutcome::Done);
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

        writeScript(server.address(), "geheim", {}, "Put \"a.html\"");
        EXPECT_NE(runFtpScript(script_, temp.path(), {}), FtpOutcome::Done) << fault;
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
        writeScript(server.address(), "geheim", {}, "Get \"a.html\"");
        RemoteStamp stamp;
        EXPECT_EQ(runFtpScript(script_, temp.path(), {}, {}, {.stamp = &stamp}), FtpOutcome::Done);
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
        writeScript(server.address(), "geheim", {}, "Get \"a.html\"");
        RemoteStamp stamp;
        ASSERT_EQ(runFtpScript(script_, temp.path(), {}, {}, {.stamp = &stamp}), FtpOutcome::Done);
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
        writeScript(server.address(), "geheim", {}, "Put \"a.html\"");
        EXPECT_EQ(runFtpScript(script_, temp.path(), {}, {}, {.guard = &guard}), c.outcome);
        EXPECT_EQ(seen, c.refetchExpected ? onServer : "");
        EXPECT_EQ(readWholeFile(root / "a.html"),
                  c.outcome == FtpOutcome::Done ? "edited page\n" : onServer);
        // One login for the fetch, one for the upload with its check.
        EXPECT_EQ(countOf(server.commands(), "USER "), 2u);
        EXPECT_EQ(countOf(server.commands(), "RETR "), c.refetchExpected ? 2u : 1u);
        EXPECT_EQ(countOf(server.commands(), "STOR "), c.outcome == FtpOutcome::Done ? 1u : 0u);
    }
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
        writeScript(server.address(), "geheim", {}, "Get \"a.html\"");
        FtpOptions options;
        options.certificateAuthorities = c.authorities;
        TlsReport tls;
        EXPECT_EQ(runFtpScript(script_, temp.path(), {}, options, {.tls = &tls}),
                  FtpOutcome::CertificateNotTrusted);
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
    writeScript(server.address(), "geheim", {}, "Get \"a.html\"");
    FtpOptions trusting;
    trusting.certificateAuthorities = made.certificate("ca");
    trusting.requireTls = true;
    TlsReport tls;
    EXPECT_EQ(runFtpScript(script_, temp.path(), {}, trusting, {.tls = &tls}), FtpOutcome::Done);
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
    writeScript(server.address(), "geheim", {}, "Get \"a.html\"");

    FtpOptions changed;
    changed.pinnedKey = made.facts("other").pinnedKey;
    TlsReport refused;
    EXPECT_EQ(runFtpScript(script_, temp.path(), {}, changed, {.tls = &refused}),
              FtpOutcome::CertificateNotTrusted);
    EXPECT_EQ(refused.problem, CertificateProblem::Changed);
    ASSERT_TRUE(refused.certificate.has_value());
    EXPECT_EQ(refused.certificate->fingerprint, made.facts("own").fingerprint);
    EXPECT_FALSE(sentLogin(server)) << server.commands();

    // The kept key of this very certificate: a name that does not match and
    // an issuer nobody knows no longer count.
    FtpOptions kept;
    kept.pinnedKey = made.facts("own").pinnedKey;
    EXPECT_EQ(runFtpScript(script_, temp.path(), {}, kept), FtpOutcome::Done);
    EXPECT_EQ(readWholeFile(temp / "a.html"), "vertrouwd\r\n");
    writeWholeFile(temp / "a.html", "terug\r\n");
    writeScript(server.address(), "geheim", {}, "Put \"a.html\"");
    EXPECT_EQ(runFtpScript(script_, temp.path(), {}, kept), FtpOutcome::Done);
    EXPECT_EQ(readWholeFile(root / "a.html"), "terug\r\n");
}

// A server that spoke TLS before must keep doing so: a server (or a relay)
// that answers AUTH TLS with 500 is left before the user name is sent.
TEST_F(FtpClientTest, RequiredTlsRefusesAServerWithout)
{
    writeWholeFile(root / "a.html", "klare tekst\r\n");
    FtpTestServer plain(root.path(), work.path());
    ASSERT_TRUE(plain.running());
    writeScript(plain.address(), "geheim", {}, "Get \"a.html\"");

    FtpOptions required;
    required.requireTls = true;
    FtpOptions pinned;
    pinned.pinnedKey = "sha256//LL9drad7VyZFv853LkucUbEQA6V6BbJjc7py/a8hGnU=";
    for (const FtpOptions& options : {required, pinned}) {
        TlsReport tls;
        EXPECT_EQ(runFtpScript(script_, temp.path(), {}, options, {.tls = &tls}),
                  FtpOutcome::TlsNotOffered);
        EXPECT_FALSE(tls.spokeTls);
        EXPECT_NE(plain.commands().find("AUTH TLS"), std::string::npos);
        EXPECT_FALSE(sentLogin(plain)) << plain.commands();
        EXPECT_FALSE(std::filesystem::exists(temp / "a.html"));
    }

    // Not required: the same server is still served in plain FTP.
    TlsReport tls;
    EXPECT_EQ(runFtpScript(script_, temp.path(), {}, {}, {.tls = &tls}), FtpOutcome::Done);
    EXPECT_FALSE(tls.spokeTls);
}
