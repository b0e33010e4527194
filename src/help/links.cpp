/*
 * Polls key and mouse for the help screens, tests a point against a pixel rectangle and hands link
 * targets to the desktop.
 */
#include "help/links.h"

#include <string>

#include "platform/process.h"
#include "screen/key_wait.h"

HelpInput pollHelpInput(TextScreen& screen, MouseState& pointer)
{
    // Taken before the pointer is overwritten below: buttons 0 then 1 is a click, 1 then 1 is not.
    const int buttonsBefore = pointer.buttons;
    HelpInput input{screen.pollKey(), false};
    screen.pause(kKeyPollPause);
    pointer = screen.pollMouse();
    input.clicked = pointer.buttons == 1 && buttonsBefore != 1;
    return input;
}

bool pointerIn(const MouseState& pointer, LinkArea area)
{
    return pointer.x > area.left && pointer.x < area.right && pointer.y > area.top &&
           pointer.y < area.bottom;
}

void openLink(std::string_view target)
{
    openWithDesktop(std::string(target));
}
