#include "dialogs/done_editing_question.h"

#include <string>
#include <string_view>

#include "core/app_state.h"
#include "core/messages.h"
#include "core/screen_ops.h"
#include "dialogs/question_box.h"
#include "screen/key_names.h"
#include "screen/key_wait.h"
#include "screen/text_screen.h"

namespace {

bool isYes(std::string_view key)
{
    return key == "j" || key == "J";
}

bool isNo(std::string_view key)
{
    return key == "n" || key == "N";
}

bool stopsWaiting(std::string_view key)
{
    const KeyName name = keyName(key);
    return name == KeyName::Escape || name == KeyName::Close;
}

}  // namespace

bool askDoneEditing(AppState& st)
{
    // A stray key must not answer: only j, n, Escape and the close button do.
    const std::string answer = askForKey(st, kDoneEditingQuestion, [](std::string_view key) {
        return isYes(key) || isNo(key) || stopsWaiting(key);
    });
    if (!isNo(answer))
        return isYes(answer);
    // Not yet: the person goes on in the editor's window, and says j here
    // when the text is saved.
    showMessage(st, kMessageEditingGoesOn);
    for (;;) {
        const std::string key = waitForKey(*st.screen);
        if (isYes(key) || stopsWaiting(key)) {
            blankMessageArea(st);
            return isYes(key);
        }
    }
}
