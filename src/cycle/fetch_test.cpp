#include "cycle/cycle_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "core/messages.h"
#include "test_support/cycle_environments.h"
#include "test_support/ftp_test_server.h"
#include "test_support/headless_screen.h"
#include "test_support/recorded_progress.h"
#include "test_support/screen_progress.h"
#include "test_support/test_folder.h"

TEST(FetchTest, FetchBringsThePageAndSaysWhatItFound)
{
    TestFolder temp;
    TestFolder appData;
    TestFolder root;
    TestFolder work;
    std::filesystem::create_directories(root / "site");
    writeWholeFile(root / "site" / "pagina.html", "<p>hoi</p>\r\n");
    FtpTestServer server(root.path(), work.path());
    ASSERT_TRUE(server.running());

    ProgramEnvironment program(temp.path(), appData.path());
    RecordedProgress progress;
    writeWholeFile(temp / "wexel.001", "oude tekst\n");
    {
        CycleRun run({server.address() + "//site/", "jan", "geheim", "pagina.html", "A", ""},
                     program.environment, progress);
        EXPECT_EQ(run.fetch(), FtpOutcome::Done);
        EXPECT_EQ(run.report().fetched, FtpOutcome::Done);
        EXPECT_EQ(readWholeFile(temp / "pagina.html"), "<p>hoi</p>\r\n");
        EXPECT_FALSE(std::filesystem::exists(temp / "wexel.001"));
        EXPECT_EQ(progress.shown, (std::vector<std::string>{kMessageFetching, ""}));
    }
    {
        CycleRun run({server.address() + "/site", "jan", "fout", "pagina.html", "A", ""},
                     program.environment, progress);
        EXPECT_EQ(run.fetch(), FtpOutcome::LoginRefused);
        EXPECT_EQ(run.report().fetched, FtpOutcome::LoginRefused);
        EXPECT_FALSE(std::filesystem::exists(temp / "pagina.html"));
        EXPECT_EQ(run.upload(ChangedPage::PutFieldIntoNewPage, {}), UploadResult::Failed);
    }
}

// A fetch that brought no page ends the cycle with the outcome of what
// went wrong, and its message.
TEST(FetchTest, FetchFailureOutcomes)
{
    struct Case {
        FtpOutcome fetched;
        CycleOutcome outcome;
        const char* message;
    };
    const Case cases[] = {
        {FtpOutcome::Failed, CycleOutcome::FetchFailed, kMessageFetchFailed},
        {FtpOutcome::LoginRefused, CycleOutcome::LoginFailed, kMessageLoginFailed},
        {FtpOutcome::FileMissing, CycleOutcome::FileMissing, kMessageFileMissing},
        {FtpOutcome::CertificateNotTrusted, CycleOutcome::CertificateNotTrusted,
         kMessageCertificateNotTrusted},
        {FtpOutcome::TlsNotOffered, CycleOutcome::TlsNotOffered, kMessageTlsNotOffered},
    };
    TestFolder temp;
    FakeTransfer transfer;
    FakeEditor editor;
    CycleEnvironment environment{.tempFolder = temp.path(),
                                 .appDataFolder = temp.path(),
                                 .transfer = transfer,
                                 .editor = editor};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fetched));
        RecordedProgress progress;
        CycleRun run({}, environment, progress);
        EXPECT_EQ(run.fetchFailure(c.fetched), c.outcome);
        run.finish(run.fetchFailure(c.fetched));
        EXPECT_EQ(run.report().message, c.message);
        EXPECT_EQ(progress.shown, std::vector<std::string>{c.message});
    }
}

TEST(FetchTest, TheMessageAreaSaysTheProgramIsBusyWhileTransfersRun)
{
    TestFolder temp;
    TestFolder appData;
    TestFolder root;
    TestFolder work;
    TextScreen screen;
    writeWholeFile(root / "pagina.html", std::string(3000, 'x') + "\n");
    // A slow server: the page comes in three blocks, 0.4 s apart.
    FtpTestServer server(root.path(), work.path(), {"--slow-retr", "0.4", "--retr-block", "1001"});
    ASSERT_TRUE(server.running());
    AppState st;
    st.screen = &screen;
    MessageAreaProgress progress(st);
    ProgramEnvironment program(temp.path(), appData.path());
    CycleRun run({server.address(), "jan", "geheim", "pagina.html", "A", ""}, program.environment,
                 progress);

    // What the message area shows, seen from another thread as the window's
    // would see it.
    std::atomic<bool> done = false;
    std::set<std::string> seen;
    std::thread watcher([&] {
        while (!done) {
            seen.insert(messageArea(screen));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    run.fetch();
    std::filesystem::rename(temp / "pagina.html", temp / "wexel.bak");
    writeWholeFile(temp / "pagina.html", "edited\n");
    // The page on the server gets another time, its bytes stay: the check
    // before the upload fetches the page again, as slowly, and lets it go up.
    std::filesystem::last_write_time(root / "pagina.html",
                                     std::filesystem::file_time_type::clock::now() -
                                         std::chrono::hours(24 * 400));
    const UploadResult result = run.upload(ChangedPage::Refuse, {});
    done = true;
    watcher.join();
    EXPECT_EQ(result, UploadResult::Uploaded);
    EXPECT_TRUE(seen.contains(kMessageFetching));
    EXPECT_TRUE(seen.contains(kMessageSaving));
    EXPECT_EQ(messageArea(screen), std::string(44, ' '));
}
