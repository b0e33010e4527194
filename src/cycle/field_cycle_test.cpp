// The field cycle's decisions without a server or an editor program: the
// transfer and the editor are fakes, the page a string, the clock one that
// moves only while the editor "runs".
#include "cycle/cycle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "cycle/kept_edits.h"
#include "cycle/outcome.h"
#include "test_support/cycle_environments.h"
#include "test_support/recorded_progress.h"
#include "test_support/test_folder.h"

namespace {

using namespace std::chrono_literals;

const std::string kFieldA = "<!-- 8746575538A1 -->\noud\n<!-- 8746575538A2 -->\n";
const std::string kPage = "<p>\n" + kFieldA + "</p>\n";

// What the person does in the editor.
enum class Edit {
    Types,     // changes the text and saves, after a while
    Leaves,    // keeps it open a while and closes it unchanged
    AtOnce,    // ends at once, the file as it was
    NoEditor,  // the editor cannot be started
};

// The server behind the fake transfer: the page it holds and how it
// answers a Get and a Put.
struct FakeServer {
    std::optional<std::string> page;  // nothing: no such file
    FtpOutcome getAnswer = FtpOutcome::Done;
    FtpOutcome putAnswer = FtpOutcome::Done;
    int uploads = 0;

    FtpResult answer(const FtpRequest& request)
    {
        FtpResult result;
        if (request.verb == FtpVerb::Get) {
            result.outcome =
                !page && getAnswer == FtpOutcome::Done ? FtpOutcome::FileMissing : getAnswer;
            if (result.outcome == FtpOutcome::Done) {
                writeWholeFile(request.localFile, *page);
                result.stamp = {static_cast<long long>(page->size()), 1};
            }
            return result;
        }
        result.outcome = putAnswer;
        // The guard's check sees the page as fetched: it goes up as it is.
        if (putAnswer == FtpOutcome::Done && request.guard &&
            request.guard->decide(false) == UploadDecision::Refuse)
            result.outcome = FtpOutcome::PageChanged;
        if (result.outcome == FtpOutcome::Done) {
            page = readWholeFile(request.localFile);
            ++uploads;
        }
        return result;
    }
};

struct CycleBench {
    TestFolder temp;
    TestFolder appData;
    FakeServer server;
    FakeTransfer transfer;
    FakeEditor editor;
    std::chrono::steady_clock::time_point clock{};
    CycleEnvironment environment{.tempFolder = temp.path(),
                                 .appDataFolder = appData.path(),
                                 .transfer = transfer,
                                 .editor = editor,
                                 .now = [this] { return clock; }};
    RecordedProgress progress;

    explicit CycleBench(Edit edit)
    {
        transfer.answer = [this](const FtpRequest& request) { return server.answer(request); };
        editor.starts = edit != Edit::NoEditor;
        editor.work = [this, edit](const std::filesystem::path& file) {
            if (edit == Edit::AtOnce)
                return;
            clock += 10s;
            if (edit == Edit::Types)
                writeWholeFile(file, "nieuw\n");
        };
    }

    CycleReport run(const std::string& field = "A", const CycleQuestions& questions = {})
    {
        CycleRequest request;
        request.profile = {"ftp.voorbeeld.nl", "jan", "geheim", "pagina.html", field, ""};
        return runCycle(request, environment, progress, questions);
    }

    // The edits kept in the program's own folder.
    std::vector<std::string> keptTexts() const
    {
        std::vector<std::string> texts;
        std::error_code error;
        for (const auto& entry :
             std::filesystem::directory_iterator(keptEditsFolder(appData.path()), error))
            if (entry.path().extension() == ".txt")
                texts.push_back(readWholeFile(entry.path()));
        return texts;
    }
};

}  // namespace

TEST(FieldCycle, DecisionsTable)
{
    struct Case {
        const char* name;
        std::optional<std::string> page;
        FtpOutcome get;
        FtpOutcome put;
        Edit edit;
        CycleOutcome outcome;
        std::string fieldsPresent;  // "-": the cycle did not look
        int uploads;
        bool editKept;
    };
    const Case cases[] = {
        // The page's shapes.
        {"an empty page", "", FtpOutcome::Done, FtpOutcome::Done, Edit::Types,
         CycleOutcome::PageEmpty, "@", 0, false},
        {"no markers", "<p>tekst</p>\n", FtpOutcome::Done, FtpOutcome::Done, Edit::Types,
         CycleOutcome::NoMarkers, "@", 0, false},
        {"another field only", "<!-- 8746575538B1 -->\nx\n<!-- 8746575538B2 -->\n",
         FtpOutcome::Done, FtpOutcome::Done, Edit::Types, CycleOutcome::FieldMissing, "B", 0,
         false},
        {"a field without end", "<p>\n<!-- 8746575538A1 -->\nx\n</p>\n", FtpOutcome::Done,
         FtpOutcome::Done, Edit::Types, CycleOutcome::FieldUnclosed, "A", 0, false},
        // The fetch.
        {"no connection", kPage, FtpOutcome::Failed, FtpOutcome::Done, Edit::Types,
         CycleOutcome::FetchFailed, "@", 0, false},
        {"login refused", kPage, FtpOutcome::LoginRefused, FtpOutcome::Done, Edit::Types,
         CycleOutcome::LoginFailed, "@", 0, false},
        {"no such page", std::nullopt, FtpOutcome::Done, FtpOutcome::Done, Edit::Types,
         CycleOutcome::FileMissing, "@", 0, false},
        // The editor.
        {"edited", kPage, FtpOutcome::Done, FtpOutcome::Done, Edit::Types, CycleOutcome::Uploaded,
         "A", 1, false},
        {"closed unchanged", kPage, FtpOutcome::Done, FtpOutcome::Done, Edit::Leaves,
         CycleOutcome::Unchanged, "A", 0, false},
        // What a running copy of the editor saves later is not lost: kept.
        {"ended at once, nobody to ask", kPage, FtpOutcome::Done, FtpOutcome::Done, Edit::AtOnce,
         CycleOutcome::EditorEndedAtOnce, "A", 0, true},
        {"no editor", kPage, FtpOutcome::Done, FtpOutcome::Done, Edit::NoEditor,
         CycleOutcome::EditorFailed, "A", 0, false},
        // The upload.
        {"upload failed", kPage, FtpOutcome::Done, FtpOutcome::Failed, Edit::Types,
         CycleOutcome::UploadFailed, "A", 0, true},
        {"read-only page", kPage, FtpOutcome::Done, FtpOutcome::PageReadOnly, Edit::Types,
         CycleOutcome::PageReadOnly, "A", 0, true},
        {"upload cut", kPage, FtpOutcome::Done, FtpOutcome::UploadCut, Edit::Types,
         CycleOutcome::UploadCut, "A", 0, true},
        {"changed meanwhile", kPage, FtpOutcome::Done, FtpOutcome::PageChanged, Edit::Types,
         CycleOutcome::PageChanged, "A", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CycleBench bench(c.edit);
        bench.server.page = c.page;
        bench.server.getAnswer = c.get;
        bench.server.putAnswer = c.put;
        const CycleReport report = bench.run();
        EXPECT_EQ(report.outcome, c.outcome);
        // Every ending says what happened, in the message of the one map.
        EXPECT_EQ(report.message, outcomeMessage(c.outcome, report.editKept));
        EXPECT_FALSE(report.message.empty());
        EXPECT_EQ(report.lastShown, report.message);
        EXPECT_EQ(report.fieldsPresent.value_or("-"), c.fieldsPresent);
        EXPECT_EQ(bench.server.uploads, c.uploads);
        EXPECT_EQ(report.editKept, c.editKept);
        if (c.uploads == 0 && c.page) {
            EXPECT_EQ(bench.server.page, c.page);
        }
    }
}

TEST(FieldCycle, TheEditedFieldGoesUpInThePage)
{
    CycleBench bench(Edit::Types);
    bench.server.page = kPage;
    EXPECT_EQ(bench.run("A").outcome, CycleOutcome::Uploaded);
    EXPECT_EQ(bench.server.page,
              "<p>\n<!-- 8746575538A1 -->\nnieuw\n<!-- 8746575538A2 -->\n</p>\n");
}

// An edit is reported kept only when it was: the command line says where it
// went on that word alone.
TEST(FieldCycle, AnEditThatCouldNotBeKeptIsNotReportedKept)
{
    CycleBench bench(Edit::Types);
    bench.server.page = kPage;
    bench.server.putAnswer = FtpOutcome::Failed;
    // A file where the program's own folder should be: nothing can be kept.
    const std::filesystem::path blocked = bench.appData / "geen map";
    writeWholeFile(blocked, "");
    bench.environment.appDataFolder = blocked;
    const CycleReport report = bench.run();
    EXPECT_EQ(report.outcome, CycleOutcome::UploadFailed);
    EXPECT_FALSE(report.editKept);
}

// The preview asked for with nobody to answer: nothing goes up, the edit
// is kept (the browser is never reached without a question to ask).
TEST(FieldCycle, APreviewWithNobodyToAskSendsNothingAndKeepsTheEdit)
{
    CycleBench bench(Edit::Types);
    bench.server.page = kPage;
    CycleRequest request;
    request.profile = {"ftp.voorbeeld.nl", "jan", "geheim", "pagina.html", "A", ""};
    request.previewAddress = "https://voorbeeld.nl/pagina.html";
    const CycleReport report = runCycle(request, bench.environment, bench.progress);
    EXPECT_EQ(report.outcome, CycleOutcome::NotSentAfterPreview);
    EXPECT_EQ(report.message, outcomeMessage(CycleOutcome::NotSentAfterPreview, true));
    EXPECT_TRUE(report.editKept);
    EXPECT_EQ(bench.server.uploads, 0);
    EXPECT_EQ(bench.server.page, kPage);
}

// "Klaar met bewerken?" answered by stopping the wait: nothing goes up, and
// what the editor's running copy saved meanwhile is kept, to be offered.
TEST(FieldCycle, StoppingTheWaitForTheEditorKeepsWhatItSaved)
{
    CycleBench bench(Edit::AtOnce);
    bench.server.page = kPage;
    CycleQuestions questions;
    questions.doneEditing = [&bench]() -> std::optional<bool> {
        writeWholeFile(bench.temp / "wexel.001", "gered\n");
        return false;
    };
    const CycleReport report = bench.run("A", questions);
    EXPECT_EQ(report.outcome, CycleOutcome::EditNotFinished);
    EXPECT_TRUE(report.editKept);
    EXPECT_EQ(report.message, outcomeMessage(CycleOutcome::EditNotFinished, true));
    EXPECT_EQ(bench.server.uploads, 0);
    EXPECT_EQ(bench.keptTexts(), std::vector<std::string>{"gered\n"});
}

// A kept edit is sent against the page it was made on: another person's
// change outside the field is merged without a question; a change of the
// field itself is only overwritten after a second question that names it,
// and without a yes nothing is sent and the edit is kept again.
TEST(FieldCycle, AKeptEditIsSentAgainstThePageItWasMadeOn)
{
    const std::string outside = "<h1>kop</h1>\n" + kPage;
    const std::string fieldChanged =
        "<p>\n<!-- 8746575538A1 -->\nander\n<!-- 8746575538A2 -->\n</p>\n";
    const auto mine = [](const std::string& page) {
        std::string sent = page;
        const std::string start = "8746575538A1 -->\n";
        const std::size_t at = sent.find(start) + start.size();
        sent.replace(at, sent.find("<!-- 8746575538A2") - at, "nieuw\n");
        return sent;
    };
    struct Case {
        const char* name;
        std::string serverNow;
        std::optional<bool> answer;  // to the second question; none: not asked for
        bool asked;
        CycleOutcome outcome;
    };
    const Case cases[] = {
        {"same page", kPage, std::nullopt, false, CycleOutcome::Uploaded},
        {"changed outside the field", outside, std::nullopt, false, CycleOutcome::Uploaded},
        {"field changed, nobody to ask", fieldChanged, std::nullopt, false,
         CycleOutcome::PageChanged},
        {"field changed, no", fieldChanged, false, true, CycleOutcome::PageChanged},
        {"field changed, yes", fieldChanged, true, true, CycleOutcome::Uploaded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CycleBench bench(Edit::Types);
        bench.server.page = kPage;
        bench.server.putAnswer = FtpOutcome::Failed;
        ASSERT_TRUE(bench.run().editKept);

        // Later: the server takes pages again, the page as another left it;
        // the kept text is opened and closed as it is.
        bench.server.putAnswer = FtpOutcome::Done;
        bench.server.page = c.serverNow;
        bench.editor.work = [&bench](const std::filesystem::path&) { bench.clock += 10s; };
        CycleQuestions questions;
        questions.useKeptEdit = [] { return true; };
        std::string named = "-";
        if (c.answer)
            questions.sendOverOtherChange = [&named, &c](std::string_view change) {
                named = std::string(change);
                return *c.answer;
            };
        const CycleReport report = bench.run("A", questions);
        EXPECT_EQ(report.outcome, c.outcome);
        EXPECT_EQ(named, c.asked ? "ander" : "-");
        if (c.outcome == CycleOutcome::Uploaded) {
            EXPECT_EQ(bench.server.page, mine(c.serverNow));
        } else {
            EXPECT_EQ(bench.server.page, c.serverNow);
            // Kept again with its base: offered once more, and asked again.
            EXPECT_TRUE(report.editKept);
            EXPECT_TRUE(
                keptEditFor(bench.appData.path(), {"ftp.voorbeeld.nl", "pagina.html", "A"}));
            questions.sendOverOtherChange = [&named](std::string_view change) {
                named = std::string(change) + " again";
                return true;
            };
            EXPECT_EQ(bench.run("A", questions).outcome, CycleOutcome::Uploaded);
            EXPECT_EQ(named, "ander again");
            EXPECT_EQ(bench.server.page, mine(c.serverNow));
        }
    }
}
