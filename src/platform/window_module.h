// Where window mode finds its window. On Linux the window and the window
// library it needs live in a module of their own (wexel_window.so), loaded
// only when a window is opened, so that command-line mode never maps that
// library. On Windows the window is part of the program.
#pragma once

#include <filesystem>
#include <functional>

class TextScreen;

// What the window needs from the program besides the screen.
struct WindowOptions {
    // The program's own file that remembers the person's zoom; empty: the
    // zoom is not remembered.
    std::filesystem::path zoomFile;
};

// The module's file name: beside the program (the build folder), or in
// <libdir>/wexel beside the program's bin folder (the installed program).
inline constexpr const char* kWindowModuleName = "wexel_window.so";

// The one function the module exports, runInWindow under a plain name.
inline constexpr const char* kWindowModuleEntryName = "wexelRunInWindow";
using WindowModuleEntry = int (*)(TextScreen& screen, const WindowOptions& options,
                                  std::function<void()>& program);

// runInWindow from the window module: opens the window and runs `program`
// as runInWindow does. Returns 1 without running `program` when there is no
// window, also when the module is missing or cannot be loaded (the reason
// on stderr).
int runInWindowModule(TextScreen& screen, const WindowOptions& options,
                      std::function<void()> program);
