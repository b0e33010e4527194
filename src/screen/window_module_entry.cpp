// The entry of the window module (wexel_window.so, Linux): the loader in
// platform/window_module finds this function by its name.
#include <type_traits>
#include <utility>

#include "platform/window_module.h"
#include "screen/sdl_window.h"

extern "C" __attribute__((visibility("default"))) int
wexelRunInWindow(TextScreen& screen, const WindowOptions& options, std::function<void()>& program)
{
    return runInWindow(screen, options, std::move(program));
}

static_assert(std::is_same_v<decltype(&wexelRunInWindow), WindowModuleEntry>);
