#include "dialogs/done_editing_question.h"

#include <gtest/gtest.h>

#include <vector>

#include "dialogs/other_change_question.h"
#include "test_support/dialog_test_fixture.h"

namespace {

const std::string kOneProfile = "-Notepad.exe\r\n[colors]\r\n 1\r\n[profiles]\r\n"
                                "1\r\nftp.een.nl\r\njan\r\n\r\nindex.html\r\na\r\n\r\n";

struct DoneEditingTest : DialogTest {
    int raised = 0;
    void SetUp() override
    {
        showForm(kOneProfile);
        screen.setFrontRequestHandler([this] { ++raised; });
    }
};

}  // namespace

// No answer loses the text: n waits on until j (done) or Escape or the
// close button (stopped); stray keys answer nothing. The window comes to
// the front for the question.
TEST_F(DoneEditingTest, NotYetWaitsOnUntilDoneOrStopped)
{
    struct Case {
        std::vector<std::string> keys;
        bool done;
    };
    const Case cases[] = {
        {{"j"}, true},
        {{"J"}, true},
        {{"x", Key::Enter, "n", "x", "n", "j"}, true},
        {{"n", Key::Escape}, false},
        {{Key::Escape}, false},
        {{Key::Close}, false},
        {{"n", Key::Close}, false},
    };
    for (const Case& c : cases) {
        raised = 0;
        for (const std::string& key : c.keys)
            screen.queueKey(key);
        EXPECT_EQ(askDoneEditing(state), c.done) << c.keys.size();
        EXPECT_EQ(screen.pollKey(), "") << "every key was read";
        EXPECT_EQ(raised, 1);
        // The form is back.
        EXPECT_EQ(rowText(10, 20, 53).find("Klaar"), std::string::npos);
    }
}

// The second question names the other person's change, cut to the box.
TEST_F(DoneEditingTest, TheOtherChangeIsNamedInTheBox)
{
    const QuestionRows rows = otherChangeRows("Hoi, dit is een veel te lange regel voor de doos");
    EXPECT_EQ(rows[1], " Het veld is intussen gewijzigd:");
    EXPECT_EQ(rows[2], " \"Hoi, dit is een veel te lan...\"");
    EXPECT_EQ(rows[3], " Uw bewaarde tekst erover? (j/n)");
    EXPECT_EQ(otherChangeRows("")[2], "      (het veld is nu leeg)");
    EXPECT_EQ(otherChangeRows("één")[2], "              \"\x82\x82n\"");
    screen.queueKey("j");
    EXPECT_TRUE(askToSendOverOtherChange(state, "Maan"));
    EXPECT_EQ(raised, 1);
}
