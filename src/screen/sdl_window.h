// The window of window mode: an SDL window that shows the screen's 576 x 352
// pixel buffer at a whole-number zoom and feeds keys, mouse and clipboard
// into it.
#pragma once

#include <functional>

#include "platform/window_module.h"

class TextScreen;

// Opens the window (title "Wexel", black) at the zoom the person chose last
// (options.zoomFile) or else the desktop's scale, held to what fits on the
// screen; Ctrl+Plus and Ctrl+Minus change it and it is remembered. Runs
// `program` on a second thread while this thread pumps the window's events
// and repaints, and closes the window when `program` returns. A front
// request (TextScreen::requestFront) raises the window. Returns 0 then, or 1
// when no window could be opened (the program does not run). Must be called
// on the main thread.
int runInWindow(TextScreen& screen, const WindowOptions& options, std::function<void()> program);
