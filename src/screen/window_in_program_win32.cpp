#include "platform/window_module.h"

#include "screen/sdl_window.h"

// The Win32 window is part of the program; nothing to load. (It lives with
// the window, since the platform layer may not reach up to the screen.)
int runInWindowModule(TextScreen& screen, const WindowOptions& options,
                      std::function<void()> program)
{
    return runInWindow(screen, options, std::move(program));
}
