// Waiting for a key: the program thread looks at the key queue, then pauses
// a moment so that the window's thread gets the screen's lock.
#pragma once

#include <string>

class TextScreen;

// Milliseconds between two looks at the key queue (and the mouse).
constexpr int kKeyPollPause = 3;

// Waits for the next key and gives its code.
std::string waitForKey(TextScreen& screen);
