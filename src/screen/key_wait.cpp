#include "screen/key_wait.h"

#include "screen/text_screen.h"

std::string waitForKey(TextScreen& screen)
{
    for (;;) {
        std::string key = screen.pollKey();
        if (!key.empty())
            return key;
        screen.pause(kKeyPollPause);
    }
}
