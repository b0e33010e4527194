// The window of window mode: an SDL window of 576 x 352 pixels that shows
// the screen's pixel buffer and feeds keys, mouse and clipboard into it.
#pragma once

#include <functional>

class TextScreen;

// Opens the window (title "Wexel", black), runs `program` on a second thread
// while this thread pumps the window's events and repaints, and closes the
// window when `program` returns. Returns 0 then, or 1 when no window could be
// opened (the program does not run). Must be called on the main thread.
int runInWindow(TextScreen& screen, std::function<void()> program);
