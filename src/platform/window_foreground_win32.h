// Bringing a window of this program to the front on Windows.
#pragma once

#include <windows.h>

// Restores `window` when it is minimised and makes it the foreground
// window. Windows keeps the foreground for the program the person is using
// (the editor, most often) and refuses it to others: the window's taskbar
// button then flashes until the person comes back to it. True when the
// window is in front.
bool bringWindowToForeground(HWND window);
