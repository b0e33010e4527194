#include "help/help_pages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "help/codes_document.h"
#include "help/help_menu.h"
#include "help/help_texts.h"
#include "help/links.h"
#include "platform/files.h"
#include "test_support/dialog_test_fixture.h"
#include "test_support/stand_in_opener.h"

namespace {

class HelpPages : public DialogTest {
  protected:
    // The pages draw only rows 3 to 19 and rely on the index for the program line on row 20, so
    // every test starts with the index on the screen, in the help colours.
    HelpPages()
    {
        screen.setColors(state.theme.helpText, state.theme.helpBack);
        screen.clearScreen();
        screen.write(kBlankHelpRow);
        screen.write(kBlankHelpRow);
        drawHelpIndex(screen);
    }

    // Runs a help screen on a thread of its own, as the window runs the
    // program, until `shown` holds; then hands it `key` and waits for it.
    // False when `shown` never held.
    bool runUntil(const std::function<void()>& helpScreen, const std::function<bool()>& shown,
                  const std::string& key)
    {
        std::thread program(helpScreen);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        bool seen = false;
        // The screen is looked at before the clock, so a page that is already there counts at
        // once. After 20 seconds the loop ends with `seen` still false.
        while (!(seen = shown()) && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Queued even when `shown` never held: the page leaves its loop only on a key, and without
        // one join() would block for ever.
        screen.queueKey(key);
        program.join();
        return seen;
    }

    // Compares only the eight text rows, 3, 5, ..., 17. The blank rows between them, the link
    // colours and row 20 are left to the tests that need them.
    bool rowsShow(const HelpPageText& lines) const
    {
        for (int i = 0; i < 8; ++i)
            if (rowText(3 + 2 * i) != lines[i])
                return false;
        return true;
    }

    // Refers to the fixture's own screen and theme, which live in the base class and so exist
    // before this member. The pointer starts value-initialised.
    HelpScreen help{screen, state.theme, folder.path(), {}};
};

// One row of the table below: the name labels a failure, and the text is held by address, so the
// table copies no page.
struct PageCase {
    const char* name;
    PageEnd (*show)(HelpScreen&);
    const HelpPageText* text;
};

const PageCase kPages[] = {
    {"introduction", showHelpIntroduction, &kIntroductionText},
    {"profile", showHelpProfile, &kProfileText},
    {"fetching", showHelpFetching, &kFetchingText},
    {"switching", showHelpSwitching, &kSwitchingText},
    {"editor", showHelpEditor, &kEditorText},
    {"special characters", showHelpSpecialCharacters, &kSpecialCharactersText},
    {"keys", showHelpKeys, &kKeysText},
};

}  // namespace

TEST_F(HelpPages, EachPageShowsItsLinesBetweenBlankRowsUnderTheProgramLine)
{
    for (const PageCase& page : kPages) {
        SCOPED_TRACE(page.name);
        // Starts as the opposite of the expected result, so the check below passes only if the
        // page really returned BackToIndex.
        PageEnd ended = PageEnd::Escape;
        EXPECT_TRUE(
            runUntil([&] { ended = page.show(help); }, [&] { return rowsShow(*page.text); }, "x"));
        // The page asks for the index, which is on the screen again.
        EXPECT_EQ(ended, PageEnd::BackToIndex);
        // Index rows follow each other without gaps, so entry i is on row 3 + i: entry 4 on row 7.
        // A page line i is on row 3 + 2 * i instead.
        EXPECT_EQ(rowText(3), kHelpIndexRows[0]);
        EXPECT_EQ(rowText(7), kHelpIndexRows[4]);
        EXPECT_EQ(rowText(20), kProgramLine);
    }
}

// The last entry: what was added, then a key turns to the keys page, whose
// key brings back the index; Escape on the first page ends the help.
TEST_F(HelpPages, WhatWasAddedIsFollowedByTheKeys)
{
    PageEnd ended = PageEnd::Escape;
    std::thread program([&] { ended = showHelpAdditions(help); });
    // Two keys are needed at two different moments, so runUntil, which sends one, does not serve
    // here. Each key is queued after the wait for its own page, and the last rowsShow tells a page
    // that came from a wait that ran out.
    const auto waitFor = [&](const HelpPageText& page) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!rowsShow(page) && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return rowsShow(page);
    };
    EXPECT_TRUE(waitFor(kAdditionsText));
    screen.queueKey("x");
    EXPECT_TRUE(waitFor(kKeysText));
    screen.queueKey("x");
    program.join();
    EXPECT_EQ(ended, PageEnd::BackToIndex);

    EXPECT_TRUE(runUntil([&] { ended = showHelpAdditions(help); },
                         [&] { return rowsShow(kAdditionsText); }, std::string(Key::Escape)));
    EXPECT_EQ(ended, PageEnd::Escape);
}

TEST_F(HelpPages, APageShowsItsTextWhileWaiting)
{
    bool sawPage = false;
    bool blanksBetween = false;
    bool programLineKept = false;
    std::string exampleServer;
    PageEnd ended = PageEnd::BackToIndex;
    // Everything is read inside the second lambda, while the page still waits. Once the key is
    // handled the index covers these rows, and reading them after runUntil would test the index.
    runUntil([&] { ended = showHelpProfile(help); },
             [&] {
                 if (!rowsShow(kProfileText))
                     return false;
                 sawPage = true;
                 blanksBetween = rowText(4) == kBlankHelpRow && rowText(16) == kBlankHelpRow;
                 programLineKept = rowText(20) == kProgramLine;
                 exampleServer = rowText(11, 5, 27);
                 return true;
             },
             std::string(Key::Escape));
    EXPECT_TRUE(sawPage);
    EXPECT_TRUE(blanksBetween);
    EXPECT_TRUE(programLineKept);
    EXPECT_EQ(exampleServer, "ftp.voorbeeld.nl/submap");
    EXPECT_EQ(ended, PageEnd::Escape);
}

// Where the stored default starts another editor than Notepad, the editor
// page names that editor; the rest of the page stays.
TEST_F(HelpPages, TheEditorPageNamesTheEditorThatOpens)
{
    // Too long on purpose: the wording expected for gedit has 32 characters before the name and 9
    // after it, which leaves 31 of the 72 for the name.
    const std::string longName(60, 'x');
    for (const std::string& name :
         {std::string("gedit"), std::string("gnome-text-editor"), longName}) {
        SCOPED_TRACE(name);
        help.editorName = name;
        HelpPageText expected = kEditorText;
        const std::string first = editorPageFirstLine(name);
        // Only a view is stored, so `first` must outlive `expected`. Both last until the end of
        // this pass, and runUntil has joined its thread by then.
        expected[0] = first;
        EXPECT_EQ(first.size(), 72u);
        EXPECT_NE(first.find("; dit kan"), std::string::npos);
        EXPECT_TRUE(
            runUntil([&] { showHelpEditor(help); }, [&] { return rowsShow(expected); }, "x"));
    }
    // 4 blanks and 42 characters of text make 46, and the 26 blanks fill the row to 72.
    EXPECT_EQ(editorPageFirstLine("gedit"),
              "    Standaard opent de tekst in gedit; dit kan" + std::string(26, ' '));
}

TEST_F(HelpPages, ThePageTextsHoldTheirCodePage437Letters)
{
    // Offsets count bytes. In code page 437 each accented letter is one byte, so four letters with
    // three blanks between them take 7. Saved as UTF-8 they would take more and push the rest of
    // the row to the right.
    EXPECT_EQ(kSpecialCharactersText[0].substr(27, 7), "\xA0 \xA2 \xA1 \x94");
    EXPECT_EQ(kHelpIndexRows[14].substr(29, 7), "\xA0 \xA2 \xA1 \x94");
    EXPECT_EQ(kTechnicalText[2].substr(12, 4), "v\xA2\xA2r");
    EXPECT_EQ(kTechnicalText[2].substr(20, 3), "n\xA0 ");
}

TEST_F(HelpPages, ProgramLineHoldsNameNoticeAndAddressInTheirColumns)
{
    // The pieces are 23, 26, 3, 16 and 4 characters long, so they start at offsets 0, 23, 49, 52
    // and 68. Offset 52 is screen column 53, where the link is painted.
    EXPECT_EQ(kProgramLine.substr(0, 23), "    Wexel Updater " WEXEL_VERSION "  ");
    EXPECT_EQ(kProgramLine.substr(49, 3), " - ");
    EXPECT_EQ(kProgramLine.substr(52, 16), kMakerAddress);
    EXPECT_EQ(kProgramLine.substr(68), "    ");
}

TEST_F(HelpPages, EscapeOnAPageIsLeftForTheMenuAndAnyOtherKeyAsksForTheIndex)
{
    struct Case {
        std::string key;
        PageEnd ended;
    } cases[] = {{Key::Escape, PageEnd::Escape},
                 {"a", PageEnd::BackToIndex},
                 {Key::Enter, PageEnd::BackToIndex},
                 {Key::Left, PageEnd::BackToIndex},
                 {Key::Close, PageEnd::BackToIndex}};
    for (const Case& c : cases) {
        // With the key queued first, the page draws, finds it and returns, so no second thread is
        // needed.
        screen.queueKey(c.key);
        EXPECT_EQ(showHelpEditor(help), c.ended);
        EXPECT_EQ(rowText(15), kHelpIndexRows[12]);
    }
}

TEST_F(HelpPages, TheSiteAddressIsShownInTheLinkColourWhileWaiting)
{
    screen.queueKey("q");
    EXPECT_EQ(waitKeyWithSiteLink(help), "q");
    EXPECT_EQ(screen.foregroundAt(20, 52), state.theme.helpText);
    // 16 characters from column 53 end at column 68. The neighbours, 52 and 69, must keep the text
    // colour, which shows that the link paints nothing beyond the address.
    for (int column = 53; column <= 68; ++column)
        EXPECT_EQ(screen.foregroundAt(20, column), state.theme.helpLink) << column;
    EXPECT_EQ(screen.foregroundAt(20, 69), state.theme.helpText);
    EXPECT_EQ(screen.backgroundAt(20, 60), state.theme.helpBack);
}

TEST_F(HelpPages, AClickOpensTheSiteOnlyWithTheLeftButtonAloneInsideTheArea)
{
    struct Case {
        int x, y, buttons;
        bool opens;
    } cases[] = {
        {450, 310, 1, true},  {414, 304, 1, true},  {543, 320, 1, true},  {413, 310, 1, false},
        {544, 310, 1, false}, {450, 303, 1, false}, {450, 321, 1, false}, {450, 310, 2, false},
        {450, 310, 3, false}, {-1, -1, -1, false},
    };
    for (const Case& c : cases) {
        StandInOpener opener;
        // The first three cases all have button 1 down. Without this reset the second would look
        // like a button still held from the first and would open nothing.
        help.pointer = MouseState{};
        screen.setMouse(c.x, c.y, c.buttons);
        screen.queueKey("k");
        waitKeyWithSiteLink(help);
        const std::vector<std::string> expected =
            c.opens ? std::vector<std::string>{std::string(kMakerAddress)}
                    : std::vector<std::string>{};
        EXPECT_EQ(opener.targets(), expected) << c.x << "," << c.y << " buttons " << c.buttons;
    }
}

TEST_F(HelpPages, HoldingTheButtonDownOpensTheLinkOnce)
{
    StandInOpener opener;
    screen.setMouse(450, 310, 1);
    EXPECT_TRUE(runUntil([&] { waitKeyWithSiteLink(help); },
                         [&] {
                             // Let the wait poll a good many times with the button held.
                             if (opener.targets().empty())
                                 return false;
                             // The link has opened once by now. These 60 ms pass with the button
                             // still down before the key is queued, so a second opening would show
                             // up in the list.
                             std::this_thread::sleep_for(std::chrono::milliseconds(60));
                             return true;
                         },
                         "k"));
    EXPECT_EQ(opener.targets(), std::vector<std::string>{std::string(kMakerAddress)});
}

TEST_F(HelpPages, TheCodeListLinkOpensTheOutsideList)
{
    StandInOpener opener;
    // The click and Escape are both ready before the page starts: the link must open although the
    // page closes on that key.
    screen.setMouse(300, 168, 1);
    screen.queueKey(Key::Escape);
    EXPECT_EQ(showHelpSpecialCharacters(help), PageEnd::Escape);
    EXPECT_EQ(opener.targets(), std::vector<std::string>{std::string(kCodeListAddress)});
}

TEST_F(HelpPages, TheLinksOfTheSpecialPageShowInTheLinkColour)
{
    bool linkColours = false;
    runUntil([&] { showHelpSpecialCharacters(help); },
             [&] {
                 // The page paints the maker's link last in each pass, after its own two links.
                 // Once column 53 of row 20 has the link colour, the other two are painted as
                 // well; the text alone appears earlier, still in one colour.
                 if (!rowsShow(kSpecialCharactersText) ||
                     screen.foregroundAt(20, 53) != state.theme.helpLink)
                     return false;
                 linkColours = screen.foregroundAt(11, 34) == state.theme.helpText &&
                               screen.foregroundAt(11, 35) == state.theme.helpLink &&
                               screen.foregroundAt(11, 67) == state.theme.helpLink &&
                               screen.foregroundAt(11, 68) == state.theme.helpText &&
                               screen.foregroundAt(17, 9) == state.theme.helpText &&
                               screen.foregroundAt(17, 13) == state.theme.helpLink &&
                               screen.foregroundAt(17, 14) == state.theme.helpText;
                 return true;
             },
             "x");
    EXPECT_TRUE(linkColours);
}

TEST_F(HelpPages, ClickingHierOpensTheCodesDocumentAndLeavesItForTheViewer)
{
    StandInOpener opener;
    screen.setMouse(80, 260, 1);
    screen.queueKey("x");
    EXPECT_EQ(showHelpSpecialCharacters(help), PageEnd::BackToIndex);

    const std::filesystem::path document = folder / "codes.txt";
    EXPECT_EQ(opener.targets(), std::vector<std::string>{document.string()});
    EXPECT_TRUE(std::filesystem::exists(document));
    const std::string text = opener.copiedFile();
    EXPECT_EQ(text.substr(0, 4), "\r\n\r\n");
    // The letters are written as UTF-8 bytes, two for the accented letters and the half, three for
    // the euro sign. The first code of a line stands without a semicolon.
    EXPECT_NE(text.find("   \xC3\xA1 = &#225   \xC3\xA0 = &#224;"), std::string::npos);
    EXPECT_NE(text.find("\xE2\x82\xAC = &#8364  \xC2\xBD = &#189;"), std::string::npos);
}

TEST(CodesDocument, HoldsFifteenLinesWithCrLf)
{
    // Line ends: 2 at the top, 2 after each of the six code lines and 1 at the end, so 2 + 12 + 1
    // = 15.
    TestFolder folder;
    ASSERT_TRUE(writeCodesDocument(folder / "codes.txt"));
    std::string expected = "\r\n\r\n";
    for (std::string_view line : kCodeLines)
        expected += desktopTextFromUtf8(line) + "\r\n\r\n";  // Windows-1252 on Windows
    expected += "\r\n";
    EXPECT_EQ(readWholeFile(folder / "codes.txt"), expected);
    size_t lineEnds = 0;
    // Steps two bytes on from each find, so two line ends in a row count as two.
    for (size_t at = expected.find("\r\n"); at != std::string::npos;
         at = expected.find("\r\n", at + 2))
        ++lineEnds;
    EXPECT_EQ(lineEnds, 15u);
}

TEST(CodesDocument, ReplacesAnOlderDocument)
{
    TestFolder folder;
    // The old file is far longer than the new text, which holds no z. If the write did not shorten
    // the file, the tail of z's would remain.
    writeWholeFile(folder / "codes.txt", std::string(5000, 'z'));
    ASSERT_TRUE(writeCodesDocument(folder / "codes.txt"));
    EXPECT_EQ(readWholeFile(folder / "codes.txt").find('z'), std::string::npos);
}

TEST_F(HelpPages, TheCodesDocumentStaysWhileTheViewerRuns)
{
    // A viewer that stays open (at most 10 s, until the test lets it go):
    // the help must not wait for it, and codes.txt is still there for it.
    TestFolder bin;
    // The script waits in its own folder for a file named release: at most 1000 rounds of 0.01 s.
    writeWholeFile(bin / "xdg-open",
                   "#!/bin/sh\ncd \"$(dirname \"$0\")\"\n"
                   "for i in $(seq 1000); do [ -e release ] && break; sleep 0.01; done\n");
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    // The folder with the script comes first, so its xdg-open is the one found. The system folders
    // stay in the path because the script itself calls dirname, seq and sleep.
    ScopedEnvironment path("PATH", (bin.path().string() + ":/usr/bin:/bin").c_str());

    openCodesDocument(folder.path());
    EXPECT_TRUE(std::filesystem::exists(folder / "codes.txt"));
    // Checked before the release file is written: openCodesDocument has returned while the viewer
    // still runs.
    EXPECT_EQ(desktopOpenersRunning(), 1);
    writeWholeFile(bin / "release", "");
    StandInOpener::waitForOpeners();
}
