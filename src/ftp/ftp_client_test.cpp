/*
 * Runs ftp::run against a test server on this machine and checks the result from three sides: the
 * outcome returned, the files left in the folders, and the commands the server logged. A test lays
 * out pages in root, starts FtpTestServer on it, often with an option that makes it fail in one
 * particular way, and sends a request through get, put or ftp::run itself. The local page copy
 * lives in temp; work goes to the server and also takes the certificate files and the page fetched
 * again.
 */
#include "ftp/ftp_client.h"

#include <gtest/gtest.h>

#include "platform/process.h"
#include "test_support/test_folder.h"
#include "test_support/ftp_test_server.h"

namespace {

using namespace std::string_literals;

// Mixes CR LF, a lone LF, bytes above 0x7F and a NUL, so a transfer in text mode or through a C
// string would change it. The s suffix keeps the length: without it the constant would end at the
// NUL.
const std::string kPage = "<html>\r\n<p>regel</p>\n\xE9\xFF\x00 binair\r\n"
                          "<!-- 8746575538A1 -->\r\nlaatste"s;

std::size_t countOf(const std::string& text, const std::string& part)
{
    // The search resumes one character after a hit, so overlapping hits count too: "aa" is found
    // twice in "aaa".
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
        // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is
        // kept. "map/" leaves nothing after the slash and its local file becomes "page".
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

    // Sends the file of that name in temp, so a test must write it there first. A null guard means
    // an upload without the check; a guard passed in is held by pointer and must live until the
    // run returns.
    FtpResult put(const std::string& host, const std::string& name, const FtpOptions& options = {},
                  const UploadGuard* guard = nullptr, const std::vector<std::string>& folders = {})
    {
        FtpRequest put = request(host, "geheim", folders, name, FtpVerb::Put);
        put.guard = guard;
        return ftp::run(put, options);
    }

    // The tests keep their server in a local variable, so it is gone before these folders are.
    // GoogleTest builds the fixture anew for each test, which therefore starts with its own three.
    TestFolder root;
    TestFolder temp;
    TestFolder work;
};

}  // namespace

TEST_F(FtpClientTest, FetchBringsThePageByteForByte)
{
    const std::string& page = kPage;
    // The blank, #, % and ? all have a meaning of their own in a URL. They must reach the server
    // as plain characters of the folder and file names.
    std::filesystem::create_directories(root / "www" / "my pages");
    writeWholeFile(root / "www" / "my pages" / "a #1%?.html", page);
    FtpTestServer server(root.path(), work.path());
    ASSERT_TRUE(server.running());

    const FtpResult result = get(server.address(), "geheim", {"www", "my pages"}, "a #1%?.html");
    EXPECT_EQ(result.outcome, FtpOutcome::Done);
    EXPECT_EQ(readWholeFile(temp / "a #1%?.html"), page);
    // The password may show up neither in the text meant for the user nor in the server's log.
    EXPECT_EQ(result.detail.find("geheim"), std::string::npos) << result.detail;
    EXPECT_EQ(server.commands().find("geheim"), std::string::npos);
}

TEST_F(FtpClientTest, FetchFailuresGiveTheirOutcomeAndNoPage)
{
    writeWholeFile(root / "a.html", "x");
    FtpTestServer server(root.path(), work.path());
    ASSERT_TRUE(server.running());
    const std::string closed = "127.0.0.1:" + std::to_string(closedLoopbackPort());

    // One request that must fail, with the outcome that tells the user why.
    struct Case {
        std::string host;
        std::string password;
        std::vector<std::string> folders;
        std::string file;
        FtpOutcome outcome;
    };
    // The rows separate what the server refuses (login, file, folder) from a run that gets no
    // usable connection. The top-level name .invalid is reserved and does not resolve, so that row
    // needs no outside server. The last row asks for a name that ends in a slash and so names no
    // file.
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
        // The cases share temp and nothing empties it between them, so a page left behind by one
        // would fail the later ones as well.
        EXPECT_FALSE(std::filesystem::exists(temp / "a.html")) << c.host;
        EXPECT_FALSE(std::filesystem::exists(temp / "weg.html"));
    }
}

TEST_F(FtpClientTest, ServerThatNeverAnswersEndsWithinTheLimit)
{
    FtpTestServer server(root.path(), work.path(), {"--silent"});
    ASSERT_TRUE(server.running());
    // Two seconds for each limit keeps the test short. The page need not exist in root, as the run
    // must end before any file is asked for.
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
    // The stall is set at byte 100000 of 200000, so the client already holds real page data when
    // the silence begins and has something to clean up.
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
    // The certificate is self-signed and made on the spot, valid for one day. Its alternative name
    // is the loopback address, because the client connects by address and the check compares that
    // with the certificate.
    const auto key = work / "server.key";
    const auto certificate = work / "server.crt";
    const auto made =
        runProgramQuietly({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                           key.string(), "-out", certificate.string(), "-days", "1", "-subj",
                           "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    // An empty result or an exit code other than 0 skips the test instead of failing it: a machine
    // without a usable openssl says nothing about the client.
    if (!made || *made != 0)
        GTEST_SKIP() << "openssl could not make a test certificate";
    writeWholeFile(root / "a.html", "over TLS\r\n");
    FtpTestServer server(root.path(), work.path(),
                         {"--tls-cert", certificate.string(), "--tls-key", key.string()});
    ASSERT_TRUE(server.running());
    // A certificate nobody vouches for: no connection, no password sent.
    EXPECT_EQ(get(server.address(), "geheim", {}, "a.html").outcome, FtpOutcome::Failed);
    EXPECT_EQ(server.commands().find("PASS"), std::string::npos);

    // Trusted: the login and the page go over TLS (the server refuses them
    // otherwise).
    FtpOptions trusting;
    // A self-signed certificate is its own issuer, so the same file serves as the authority to
    // check it against.
    trusting.certificateAuthorities = certificate.string();
    EXPECT_EQ(get(server.address(), "geheim", {}, "a.html", trusting).outcome, FtpOutcome::Done);
    EXPECT_EQ(readWholeFile(temp / "a.html"), "over TLS\r\n");
    // AUTH TLS covers the command connection and PROT P the data connections. Without the second
    // the login would be encrypted but the page would not.
    EXPECT_NE(server.commands().find("AUTH TLS"), std::string::npos);
    EXPECT_NE(server.commands().find("PROT P"), std::string::npos);

    // Other text than was fetched, so the page on the server can match only if the upload really
    // replaced it.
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
    // Counts the entries in the folder: one means that the page is there and the temporary file is
    // not left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root / "www"), {}), 1);
    const std::string commands = server.commands();
    // The log shows the order of work that the files alone cannot: stored under the prefixed name
    // first, then renamed to the page, so a broken transfer does not touch the old page.
    EXPECT_NE(commands.find("STOR wexel-upload-my page.html"), std::string::npos) << commands;
    EXPECT_NE(commands.find("RNTO my page.html"), std::string::npos) << commands;
}

TEST_F(FtpClientTest, UploadWhereRenameIsRefusedStillSendsThePage)
{
    writeWholeFile(root / "a.html", "old");
    writeWholeFile(temp / "a.html", "new page\r\n");
    FtpTestServer server(root.path(), work.path(), {"--refuse-rename"});
    ASSERT_TRUE(server.running());

    // With renaming refused, the temporary file cannot become the page. The upload must still end
    // as Done, with the new text under the page's own name and the temporary file removed.
    EXPECT_EQ(put(server.address(), "a.html").outcome, FtpOutcome::Done);
    EXPECT_EQ(readWholeFile(root / "a.html"), "new page\r\n");
    EXPECT_FALSE(std::filesystem::exists(root / "wexel-upload-a.html"));
}

TEST_F(FtpClientTest, FailedUploadIsReportedAndLeavesThePageAsItWas)
{
    // One server refuses the store, the other breaks it off. Both files are written again for each
    // round, so the second does not depend on what the first left.
    for (const char* fault : {"--refuse-stor", "--cut-stor"}) {
        writeWholeFile(root / "a.html", "old");
        writeWholeFile(temp / "a.html", std::string(200000, 'x'));
        FtpTestServer server(root.path(), work.path(), {fault});
        ASSERT_TRUE(server.running());

        EXPECT_NE(put(server.address(), "a.html").outcome, FtpOutcome::Done) << fault;
        EXPECT_EQ(readWholeFile(root / "a.html"), "old") << fault;
        // Proves that the run got as far as the upload: a failure at the login would also leave
        // the page as it was.
        EXPECT_NE(server.commands().find("STOR"), std::string::npos) << fault;
        EXPECT_FALSE(std::filesystem::exists(root / "wexel-upload-a.html")) << fault;
    }
}

TEST_F(FtpClientTest, FetchRecordsTheSizeAndTimeOfThePage)
{
    writeWholeFile(root / "a.html", kPage);
    // An age of 400 days cannot be confused with the moment of the fetch. Were the local time
    // recorded instead, the age would be about 0 and fall below the bound of 399 days.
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
        // The size is expected in both rounds, so it must also be known when the server does not
        // answer for it. The time has no such second source and becomes -1.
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
    // What happens to the page between fetch and upload, what the guard answers, and what must
    // follow. refetchExpected tells whether the guard should be given a second copy to look at.
    struct Case {
        const char* name;
        std::vector<std::string> serverOptions;
        bool changeMeanwhile;
        UploadDecision decision;
        bool refetchExpected;
        FtpOutcome outcome;
    };
    const Case cases[] = {
        {"unchanged", {}, false, UploadDecision::Upload, false, FtpOutcome::Done},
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
            // The new text is 15 bytes against 13, and its time is set an hour back. The stamp
            // thus differs even when both writes fall within the same second.
            writeWholeFile(root / "a.html", "builder's page\n");
            std::filesystem::last_write_time(root / "a.html",
                                             std::filesystem::file_time_type::clock::now() -
                                                 std::chrono::hours(1));
        }

        const std::string onServer = c.changeMeanwhile ? "builder's page\n" : "fetched page\n";
        writeWholeFile(temp / "a.html", "edited page\n");
        // Three values tell the calls apart: this text when the guard was not asked, an empty
        // string when it was asked without a new copy, and otherwise the page as fetched again.
        std::string seen = "<not called>";
        // The guard holds the stamp of the earlier fetch, the place for a second copy, and the
        // decision. The copy is read inside the call, since that is when the guard has to judge
        // it.
        UploadGuard guard{stamp, work / "again.html", [&](bool refetched) {
                              seen = refetched ? readWholeFile(work / "again.html") : "";
                              return c.decision;
                          }};
        EXPECT_EQ(put(server.address(), "a.html", {}, &guard).outcome, c.outcome);
        // The guard must be asked in the unchanged case too, only without a second copy.
        EXPECT_EQ(seen, c.refetchExpected ? onServer : "");
        EXPECT_EQ(readWholeFile(root / "a.html"),
                  c.outcome == FtpOutcome::Done ? "edited page\n" : onServer);
        // One login for the fetch, one for the upload with its check; the
        // page is downloaded again only when its stamp differs.
        EXPECT_EQ(countOf(server.commands(), "USER "), 2u);
        // The log covers both runs, so the first fetch always accounts for one RETR. A refused
        // upload must not get as far as STOR, not even under the temporary name.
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
    // Built by hand because get and put log in as "jan". The page exists, so the refusal can only
    // concern the login.
    FtpRequest fetch = request(server.address(), "geheim", {}, "a.html", FtpVerb::Get);
    fetch.user = "jan de vries";
    EXPECT_EQ(ftp::run(fetch).outcome, FtpOutcome::LoginRefused);
    EXPECT_NE(server.commands().find("USER jan de vries"), std::string::npos) << server.commands();
}
