#include "help/links.h"

#include <string>

#include "core/app_state.h"
#include "platform/process.h"
#include "screen/text_screen.h"

bool pollHelpInput(AppState& state)
{
    TextScreen& screen = *state.screen;
    const int buttonsBefore = state.mouseButtons;
    state.lineBuffer = screen.pollKey();
    screen.pause(3);
    const MouseState mouse = screen.pollMouse();
    state.mouseX = mouse.x;
    state.mouseY = mouse.y;
    state.mouseButtons = mouse.buttons;
    return state.mouseButtons == 1 && buttonsBefore != 1;
}

bool pointerIn(const AppState& state, LinkArea area)
{
    return state.mouseX > area.left && state.mouseX < area.right && state.mouseY > area.top &&
           state.mouseY < area.bottom;
}

void openLink(std::string_view target)
{
    openWithDesktop(std::string(target));
}
