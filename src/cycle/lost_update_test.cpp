/*
 * Tests the guard against overwriting someone else's change at three depths: the comparison of one
 * field in two page files, the bare decision table, and the whole check before an upload. The
 * fixture puts the fetched page, the edited page and the edited text in one folder and the kept
 * versions in another. A test then writes the page now on the server to files.refetchedPage, calls
 * check, and looks at the decision, at pagina.html and at the versions kept.
 */
#include "cycle/lost_update.h"

#include <gtest/gtest.h>

#include "cycle/cycle_run.h"
#include "cycle/page_versions.h"
#include "cycle/version_restore.h"
#include "page/same_field.h"
#include "platform/files.h"
#include "platform/local_time.h"
#include "test_support/test_folder.h"

namespace {

// Line ends are CRLF throughout, and field A shares its marker lines with other text. Each piece
// that the tests replace occurs once, so a replacement hits only the place it is meant for.
const std::string kFetched =
    "<html>\r\n<h1>Welkom</h1> <!-- 8746575538A1 --> kop\r\nHallo<br>\r\nWereld\r\n"
    "staart <!-- 8746575538A2 --></p>\r\n<!-- 8746575538B1 -->\r\nb\r\n"
    "<!-- 8746575538B2 -->\r\n</html>\r\n";

// Replaces the first occurrence only. `old` must occur in the text: otherwise find gives npos and
// replace throws std::out_of_range, so a mistyped case fails instead of testing an unchanged page.
std::string replaced(std::string text, const std::string& old, const std::string& now)
{
    text.replace(text.find(old), old.size(), now);
    return text;
}

// The members are initialised in the order they are declared, so the two folders must stay above
// `files` and `versioned`, which take their paths from them.
class LostUpdateTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        writeWholeFile(temp / "wexel.bak", kFetched);
        // The page as it should go up, and the edited text it was made from.
        writeWholeFile(temp / "pagina.html", replaced(kFetched, "Wereld", "Aarde"));
        // The edited text has bare line feeds and blank lines, where the page has <br> and CRLF.
        // The merge test expects the page's own form back.
        writeWholeFile(temp / "wexel.001", "Hallo\n\nAarde\n\n");
    }
    // Checks an edit of field A. With `refetched` true the caller must have written
    // files.refetchedPage first; a `fetchedTime` of -1 stands for a server that gave no time.
    UploadDecision check(ChangedPage policy, bool refetched, long long fetchedTime = -1)
    {
        const FieldEdit edit{"A", files.editFile, ""};
        return checkBeforeUpload({files, policy, edit, versioned, fetchedTime}, refetched);
    }
    TestFolder temp;
    TestFolder appData;
    const WorkFiles files = workFilesFor(temp.path(), "pagina.html");
    const VersionedPage versioned{appData.path(), "host", "pagina.html"};
};

}  // namespace

// The field is compared byte for byte, line ends included, but its place in the page does not
// count: a <meta> line above it moves it one line down and it is still the same. A page without
// one of the markers, or an empty one, counts as different, so that no edit is put into it.
TEST(SameFieldTextTest, OnlyTheFieldsLinesCount)
{
    struct Case {
        const char* name;
        std::string current;
        bool same;
    };
    const Case cases[] = {
        {"same page", kFetched, true},
        {"other field changed", replaced(kFetched, "\r\nb\r\n", "\r\nbb\r\n"), true},
        {"start-marker line changed outside the field", replaced(kFetched, "Welkom", "Dag"), true},
        {"line added before the field", "<meta>\r\n" + kFetched, true},
        {"field line changed", replaced(kFetched, "Hallo", "Hoi"), false},
        {"field line added", replaced(kFetched, "Wereld\r\n", "Wereld\r\nnieuw\r\n"), false},
        {"field line removed", replaced(kFetched, "Wereld\r\n", ""), false},
        {"field line end changed", replaced(kFetched, "Wereld\r\n", "Wereld\n"), false},
        {"start marker gone", replaced(kFetched, "<!-- 8746575538A1 -->", ""), false},
        {"end marker gone", replaced(kFetched, "<!-- 8746575538A2 -->", ""), false},
        {"empty page", "", false},
    };
    TestFolder temp;
    writeWholeFile(temp / "fetched", kFetched);
    for (const Case& c : cases) {
        writeWholeFile(temp / "current", c.current);
        EXPECT_EQ(sameFieldText(temp / "fetched", temp / "current", "A"), c.same) << c.name;
    }
}

// FieldUnchanged is the only row where the policy makes a difference. A new PageOnServer value
// needs its own row here, since nothing in the loop notices one that is absent.
TEST(LostUpdateDecisionTest, OnlyAnUntouchedFieldGoesIntoANewerPage)
{
    using Action = LostUpdateAction;
    struct Case {
        PageOnServer page;
        Action putField;  // with ChangedPage::PutFieldIntoNewPage
        Action refuse;    // with ChangedPage::Refuse
    };
    const Case cases[] = {
        {PageOnServer::AsFetched, Action::UploadAsIs, Action::UploadAsIs},
        {PageOnServer::SameBytes, Action::UploadAsIs, Action::UploadAsIs},
        {PageOnServer::FieldUnchanged, Action::PutFieldIntoNewPage, Action::Refuse},
        {PageOnServer::Changed, Action::Refuse, Action::Refuse},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decideLostUpdate(c.page, ChangedPage::PutFieldIntoNewPage), c.putField);
        EXPECT_EQ(decideLostUpdate(c.page, ChangedPage::Refuse), c.refuse);
    }
}

TEST_F(LostUpdateTest, UnchangedPageGoesUpAndTheFetchedPageIsKept)
{
    // This first call goes without a second fetch; the next one finds the same bytes on the
    // server. Both may upload, even under the strictest policy.
    EXPECT_EQ(check(ChangedPage::Refuse, false), UploadDecision::Upload);
    writeWholeFile(files.refetchedPage, kFetched);
    EXPECT_EQ(check(ChangedPage::Refuse, true), UploadDecision::Upload);
    EXPECT_EQ(readWholeFile(temp / "pagina.html"), replaced(kFetched, "Wereld", "Aarde"));
    // Each check that allows the upload keeps a version, even when the bytes equal those of the
    // version before, hence two.
    const auto versions = pageVersions(versioned);
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(readWholeFile(versions[0]), kFetched);
}

// The restore question names when a version went up, not when it was
// replaced: the server's time of the page as fetched, where it gave one.
TEST_F(LostUpdateTest, TheVersionCarriesTheTimeThePageWentUp)
{
    const long long wentUp = 1765900000;  // 16-12-2025, days before the keep
    writeWholeFile(files.refetchedPage, kFetched);
    EXPECT_EQ(check(ChangedPage::Refuse, true, wentUp), UploadDecision::Upload);
    ASSERT_EQ(pageVersions(versioned).size(), 1u);
    const auto version = pageVersions(versioned).front();
    EXPECT_EQ(writtenTime(version), wentUp);
    EXPECT_EQ(versionTime(version), localDayAndTime(wentUp));
    EXPECT_NE(versionTime(version), versionTime(version.filename()));  // not the keep's time

    // A page changed on the server since the fetch is not the fetched page:
    // the fetch's time is not its time.
    writeWholeFile(files.refetchedPage, replaced(kFetched, "\r\nb\r\n", "\r\nbouwer\r\n"));
    // Only field B differs in the refetched page, so the edit of field A may still go in and a
    // second version is kept. That one is the newest and so comes first in the list.
    EXPECT_EQ(check(ChangedPage::PutFieldIntoNewPage, true, wentUp), UploadDecision::Upload);
    ASSERT_EQ(pageVersions(versioned).size(), 2u);
    EXPECT_NE(writtenTime(pageVersions(versioned).front()), wentUp);
}

TEST_F(LostUpdateTest, EditGoesIntoTheNewPageWhenItsFieldIsUnchanged)
{
    // Changes field B and adds a footer, but leaves every line of field A alone.
    const std::string builders = replaced(replaced(kFetched, "\r\nb\r\n", "\r\nbouwer\r\n"),
                                          "</html>", "<footer/>\r\n</html>");
    writeWholeFile(files.refetchedPage, builders);
    EXPECT_EQ(check(ChangedPage::PutFieldIntoNewPage, true), UploadDecision::Upload);
    // The result is the new page with one word changed: both the footer and the new text of field
    // B survive the edit.
    EXPECT_EQ(readWholeFile(temp / "pagina.html"), replaced(builders, "Wereld", "Aarde"));
    ASSERT_EQ(pageVersions(versioned).size(), 1u);
    // What is kept is the page that the upload replaces, so the refetched one and not the one
    // first fetched.
    EXPECT_EQ(readWholeFile(pageVersions(versioned)[0]), builders);
}

TEST_F(LostUpdateTest, ChangedPageIsRefusedWhenItsFieldChangedOrForAWholePage)
{
    const std::string edited = replaced(kFetched, "Wereld", "Aarde");
    struct Case {
        const char* name;
        std::string current;
        ChangedPage policy;
    };
    // In the last case field A is untouched and the edit could have gone in; there it is the
    // policy alone that refuses.
    const Case cases[] = {
        {"field changed", replaced(kFetched, "Hallo", "Hoi"), ChangedPage::PutFieldIntoNewPage},
        {"markers gone", "<p>nieuw</p>\r\n", ChangedPage::PutFieldIntoNewPage},
        {"whole page", replaced(kFetched, "</html>", "<footer/></html>"), ChangedPage::Refuse},
    };
    for (const Case& c : cases) {
        writeWholeFile(files.refetchedPage, c.current);
        EXPECT_EQ(check(c.policy, true), UploadDecision::Refuse) << c.name;
        // A refusal leaves the page copy as the person edited it, which also lets the cases share
        // one fixture.
        EXPECT_EQ(readWholeFile(temp / "pagina.html"), edited) << c.name;
    }
    // After three refusals there is still no version, because nothing on the server was going to
    // be replaced.
    EXPECT_TRUE(pageVersions(versioned).empty());
}
