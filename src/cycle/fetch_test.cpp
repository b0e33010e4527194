/*
 * Runs the fetch half of a CycleRun, and the upload that follows it, mostly against an
 * FtpTestServer that serves a temporary folder. A fetch puts the page in the temp folder under its
 * own name; the tests then play the editing step by moving that file to wexel.bak and writing a
 * new one in its place before calling upload. Results are read from the returned outcome, the
 * files left in the folders, and what the progress object or the text screen was given to show.
 * The table of failure outcomes needs no server and uses fakes instead.
 */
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
    // A leftover from an earlier cycle: the fetch has to clear it away, as the check after it
    // shows.
    writeWholeFile(temp / "wexel.001", "oude tekst\n");
    {
        // The doubled slash and the trailing one must still lead to the folder "site" under the
        // server's root.
        CycleRun run({server.address() + "//site/", "jan", "geheim", "pagina.html", "A", ""},
                     program.environment, progress);
        EXPECT_EQ(run.fetch(), FtpOutcome::Done);
        EXPECT_EQ(run.report().fetched, FtpOutcome::Done);
        EXPECT_EQ(readWholeFile(temp / "pagina.html"), "<p>hoi</p>\r\n");
        EXPECT_FALSE(std::filesystem::exists(temp / "wexel.001"));
        // The empty string is the busy message being cleared once the page is in.
        EXPECT_EQ(progress.shown, (std::vector<std::string>{kMessageFetching, ""}));
    }
    {
        // The temp folder still holds the page from the run above, so a refused login must also
        // leave no older page behind that could be taken for a fresh one.
        CycleRun run({server.address() + "/site", "jan", "fout", "pagina.html", "A", ""},
                     program.environment, progress);
        EXPECT_EQ(run.fetch(), FtpOutcome::LoginRefused);
        EXPECT_EQ(run.report().fetched, FtpOutcome::LoginRefused);
        EXPECT_FALSE(std::filesystem::exists(temp / "pagina.html"));
        // With no page fetched, an upload has to end as Failed, even in the mode that puts the
        // field into a new page.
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
        {FtpOutcome::Cancelled, CycleOutcome::Cancelled, kMessageCancelled},
        {FtpOutcome::PageTooLarge, CycleOutcome::PageTooLarge, kMessagePageTooLarge},
        {FtpOutcome::PageIncomplete, CycleOutcome::PageIncomplete, kMessagePageIncomplete},
    };
    TestFolder temp;
    FakeTransfer transfer;
    FakeEditor editor;
    CycleEnvironment environment{.tempFolder = temp.path(),
                                 .appDataFolder = temp.path(),
                                 .transfer = transfer,
                                 .editor = editor};
    for (const Case& c : cases) {
        // The rows carry no name, so the number of the outcome tells which one failed.
        SCOPED_TRACE(static_cast<int>(c.fetched));
        RecordedProgress progress;
        CycleRun run({}, environment, progress);
        EXPECT_EQ(run.fetchFailure(c.fetched), c.outcome);
        // fetchFailure is called twice for each row, yet one message is expected: translating the
        // outcome is silent, and finish does the showing.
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
    // 3000 characters and the newline make 3001 bytes, which blocks of 1001 split into 1001, 1001
    // and 999.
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
    // Needs no lock: the watcher alone touches it until the join, and the test reads it only
    // afterwards.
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
    // Refuse stops an upload when the page has changed, so Uploaded here shows that another time
    // with the same bytes does not count as a change. The result is checked only after the join,
    // since leaving the test with the thread still joinable would end the whole program.
    const UploadResult result = run.upload(ChangedPage::Refuse, {});
    // Must come before the join, or the watcher would loop for ever.
    done = true;
    watcher.join();
    EXPECT_EQ(result, UploadResult::Uploaded);
    EXPECT_TRUE(seen.contains(kMessageFetching));
    EXPECT_TRUE(seen.contains(kMessageSaving));
    // Once the upload is over the area is blank again, 44 spaces wide.
    EXPECT_EQ(messageArea(screen), std::string(44, ' '));
}

// Escape in the window stops the transfer under way: the fetch leaves no
// page and says so; an upload stopped during its check sends nothing. The
// other keys typed meanwhile stay queued, and so does an Escape typed
// before the transfer began.
TEST(FetchTest, EscapeStopsTheTransferUnderWay)
{
    TestFolder temp;
    TestFolder appData;
    TestFolder root;
    TestFolder work;
    TextScreen screen;
    const std::string page = std::string(3000, 'x') + "\n";
    writeWholeFile(root / "pagina.html", page);
    // 3001 bytes in blocks of 500 make seven blocks, so the six pauses between them alone take 2.4
    // s. That leaves room for a key at 0.6 s to arrive in mid-transfer.
    FtpTestServer server(root.path(), work.path(), {"--slow-retr", "0.4", "--retr-block", "500"});
    ASSERT_TRUE(server.running());
    AppState st;
    st.screen = &screen;
    MessageAreaProgress progress(st);
    ProgramEnvironment program(temp.path(), appData.path());
    CycleRun run({server.address(), "jan", "geheim", "pagina.html", "A", ""}, program.environment,
                 progress);

    // The window's thread queues the keys while the program's waits.
    const auto pressLater = [&](std::vector<std::string> keys) {
        // The keys are captured by copy because pressLater has returned, and its parameter is
        // gone, by the time the thread uses them.
        return std::thread([&screen, keys] {
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            for (const std::string& key : keys)
                screen.queueKey(key);
        });
    };
    // Typed before the fetch, so it must not cancel it.
    screen.queueKey(Key::Escape);
    // The "x" stands ahead of the second Escape, so that Escape has to be found without dropping
    // the key before it.
    std::thread typist = pressLater({"x", Key::Escape});
    const auto start = std::chrono::steady_clock::now();
    const FtpOutcome fetched = run.fetch();
    typist.join();
    EXPECT_EQ(fetched, FtpOutcome::Cancelled);
    // Below the 2.4 s a complete transfer needs, so passing means the fetch really was cut short.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
    EXPECT_FALSE(std::filesystem::exists(temp / "pagina.html"));
    EXPECT_EQ(run.fetchFailure(fetched), CycleOutcome::Cancelled);
    run.finish(run.fetchFailure(fetched));
    EXPECT_EQ(messageArea(screen), kMessageCancelled);
    // The Escape typed early and the "x" are still there in their order; the one that stopped the
    // fetch has been used up. This also empties the queue for the second half.
    EXPECT_EQ(screen.pollKey(), Key::Escape);
    EXPECT_EQ(screen.pollKey(), "x");
    EXPECT_EQ(screen.pollKey(), "");

    // The same run can fetch again after a cancelled cycle was finished.
    ASSERT_EQ(run.fetch(), FtpOutcome::Done);
    std::filesystem::rename(temp / "pagina.html", temp / "wexel.bak");
    writeWholeFile(temp / "pagina.html", "edited\n");
    // Assigning to a std::thread is allowed only when it is not joinable, which the join above
    // ensures.
    typist = pressLater({Key::Escape});
    const UploadResult result = run.upload(ChangedPage::Refuse, {});
    typist.join();
    EXPECT_EQ(result, UploadResult::Cancelled);
    EXPECT_EQ(run.settleUpload(result), CycleOutcome::Cancelled);
    EXPECT_EQ(readWholeFile(root / "pagina.html"), page);
    // An unchanged file alone would not prove that no upload was begun; the server's command log
    // does.
    EXPECT_EQ(server.commands().find("STOR"), std::string::npos);
}

// A server that gives no size: a page that lacks the "</html>" or the
// field's end that its last kept version had goes on only when the person
// says so; nobody to ask means it does not.
TEST(FetchTest, APageThatLostItsEndIsAskedAbout)
{
    TestFolder temp;
    TestFolder appData;
    TestFolder root;
    TestFolder work;
    const std::string whole = "<html>\n<!-- 8746575538A1 -->\nHallo\n<!-- 8746575538A2 -->\n"
                              "<p>rest</p>\n</html>\n";
    // Cuts just before "<p>", so both field markers stay and only the closing "</html>" is lost.
    const std::string cut = whole.substr(0, whole.find("<p>"));
    const std::vector<std::string> sizeless = {"--no-size-mdtm", "--no-stat", "--no-list"};
    struct Case {
        const char* name;
        std::string onServer;
        std::vector<std::string> serverOptions;
        bool versionKept;
        // What the person replies; nullopt stands for nobody there to answer.
        std::optional<bool> answer;
        // Whether the question must be put at all, which is separate from the reply: with nobody
        // to answer it is still asked.
        bool asked;
        FtpOutcome outcome;
    };
    const Case cases[] = {
        {"whole", whole, sizeless, true, std::nullopt, false, FtpOutcome::Done},
        {"cut, nobody to ask", cut, sizeless, true, std::nullopt, true, FtpOutcome::PageIncomplete},
        {"cut, no", cut, sizeless, true, false, true, FtpOutcome::PageIncomplete},
        {"cut, yes", cut, sizeless, true, true, true, FtpOutcome::Done},
        {"no version to compare with", cut, sizeless, false, std::nullopt, false, FtpOutcome::Done},
        // The server's size vouches for the page as it is.
        {"size given", cut, {}, true, std::nullopt, false, FtpOutcome::Done},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Versions kept by an earlier row would otherwise give the row "no version to compare
        // with" something to compare with.
        std::filesystem::remove_all(appData.path());
        std::filesystem::create_directories(appData.path());
        writeWholeFile(root / "pagina.html", c.onServer);
        FtpTestServer server(root.path(), work.path(), c.serverOptions);
        ASSERT_TRUE(server.running());
        ProgramEnvironment program(temp.path(), appData.path());
        RecordedProgress progress;
        bool asked = false;
        CycleQuestions questions;
        questions.goOnWithIncompletePage = [&] {
            asked = true;
            return c.answer;
        };
        CycleRun run({server.address(), "jan", "geheim", "pagina.html", "A", ""},
                     program.environment, progress, questions);
        // The run has to exist first, as it says under which page the version is kept, and the
        // version must be there before the fetch looks for it.
        if (c.versionKept) {
            writeWholeFile(work / "version", whole);
            ASSERT_TRUE(keepPageVersion(run.versionedPage(), work / "version"));
        }
        const FtpOutcome fetched = run.fetch();
        EXPECT_EQ(fetched, c.outcome);
        EXPECT_EQ(asked, c.asked);
        // The temp folder is not emptied between rows, so after "whole" has left its page, the
        // next row also shows that a rejected fetch removes the old one.
        EXPECT_EQ(std::filesystem::exists(temp / "pagina.html"), fetched == FtpOutcome::Done);
        if (fetched != FtpOutcome::Done) {
            EXPECT_EQ(run.fetchFailure(fetched), CycleOutcome::PageIncomplete);
            run.finish(run.fetchFailure(fetched));
            EXPECT_EQ(progress.shown.back(), kMessagePageIncomplete);
        }
    }
}
