#include "screen/message_area.h"

#include <chrono>
#include <string>
#include <thread>

#include "core/app_state.h"
#include "screen/text_screen.h"

void showMessage(AppState& st, std::string_view text)
{
    TextScreen& screen = *st.screen;
    screen.setColors(st.theme.formText, st.theme.formBack);
    screen.moveCursor(kMessageRow, kMessageColumn);
    screen.write(text);
    screen.setColors(st.theme.fieldText, st.theme.fieldBack);
}

void blankMessageArea(AppState& st)
{
    showMessage(st, std::string(kMessageWidth, ' '));
}

void MessageAreaProgress::show(std::string_view message)
{
    if (st_.screen)
        showMessage(st_, message);
}

void MessageAreaProgress::clear()
{
    if (st_.screen)
        blankMessageArea(st_);
}

void MessageAreaProgress::pause(int milliseconds)
{
    if (st_.screen)
        pauseScreen(st_, milliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void MessageAreaProgress::transferStarts()
{
    // Only the window's thread adds keys meanwhile, at the end of the queue.
    keysBeforeTransfer_ = st_.screen ? st_.screen->queuedKeyCount() : 0;
}

bool MessageAreaProgress::cancelRequested()
{
    return st_.screen && st_.screen->takeQueuedKeyAfter(keysBeforeTransfer_, Key::Escape);
}

void showLastOutcome(AppState& st)
{
    if (!st.lastCycle.outcomeMessage.empty())
        showMessage(st, st.lastCycle.outcomeMessage);
}
