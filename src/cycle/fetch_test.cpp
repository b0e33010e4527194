#include "cycle/cycle_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "core/app_state.h"
#include "core/messages.h"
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

    AppState st;
    st.tempFolder = temp.path();
    st.appDataFolder = appData.path();
    RecordedProgress progress;
    writeWholeFile(temp / "wexel.001", "oude tekst\n");
    {
        CycleRun run(st, progress,
                     {server.address() + "//site/", "jan", "geheim", "pagina.html", "A"});
        EXPECT_EQ(run.fetch(), FtpOutcome::Done);
        EXPECT_TRUE(st.lastCycle.pageFetched);
        EXPECT_FALSE(st.lastCycle.loginRefused);
        EXPECT_EQ(readWholeFile(temp / "pagina.html"), "<p>hoi</p>\r\n");
        EXPECT_FALSE(std::filesystem::exists(temp / "wexel.001"));
        EXPECT_EQ(progress.shown, (std::vector<std::string>{kMessageFetching, ""}));
    }
    {
        CycleRun run(st, progress, {server.address() + "/site", "jan", "fout", "pagina.html", "A"});
        EXPECT_EQ(run.fetch(), FtpOutcome::LoginRefused);
        EXPECT_FALSE(st.lastCycle.pageFetched);
        EXPECT_TRUE(st.lastCycle.loginRefused);
        EXPECT_FALSE(std::filesystem::exists(temp / "pagina.html"));
        EXPECT_EQ(run.upload(ChangedPage::PutFieldIntoNewPage, {}), UploadResult::Failed);
    }
}

TEST(FetchTest, FetchFailureMessages)
{
    struct Case {
        FtpOutcome fetched;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {FtpOutcome::Failed, {kMessageFetchFailed}},
        {FtpOutcome::FileMissing, {kMessageFileMissing}},
        {FtpOutcome::LoginRefused, {}},
        {FtpOutcome::Done, {}},
    };
    for (const Case& c : cases) {
        AppState st;
        RecordedProgress progress;
        CycleRun run(st, progress, {});
        run.reportFetchFailure(c.fetched);
        EXPECT_EQ(progress.shown, c.shown);
        EXPECT_EQ(st.lastCycle.fetchStatus, FetchStatus::FetchFailed);
    }
}

TEST(FetchTest, EarlyOutcomes)
{
    struct Case {
        FtpOutcome fetched;
        FetchStatus status;
        CycleOutcome outcome;
    };
    const Case cases[] = {
        {FtpOutcome::LoginRefused, FetchStatus::FetchFailed, CycleOutcome::LoginFailed},
        {FtpOutcome::FileMissing, FetchStatus::FetchFailed, CycleOutcome::FileMissing},
        {FtpOutcome::Failed, FetchStatus::FetchFailed, CycleOutcome::FetchFailed},
        {FtpOutcome::Done, FetchStatus::FieldMissing, CycleOutcome::FieldMissing},
        {FtpOutcome::Done, FetchStatus::KeepMessage, CycleOutcome::FieldMissing},
        {FtpOutcome::Done, FetchStatus::None, CycleOutcome::FetchFailed},
        {FtpOutcome::CertificateNotTrusted, FetchStatus::FetchFailed,
         CycleOutcome::CertificateNotTrusted},
        {FtpOutcome::TlsNotOffered, FetchStatus::FetchFailed, CycleOutcome::TlsNotOffered},
    };
    for (const Case& c : cases)
        EXPECT_EQ(earlyOutcome(c.fetched, c.status), c.outcome);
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
    st.tempFolder = temp.path();
    st.appDataFolder = appData.path();
    st.screen = &screen;
    MessageAreaProgress progress(st);
    CycleRun run(st, progress, {server.address(), "jan", "geheim", "pagina.html", "A"});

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
