// "Klaar met bewerken? (j/n)" in the window, asked when the editor handed
// the file to a copy of itself that was running already. No answer can
// lose the text: j is done; n is "not yet", and the window waits on until
// j; Escape or the close button stops waiting without sending (the cycle
// then keeps the text).
#pragma once

#include <string_view>

struct AppState;

// The question in the j/n box, 34 characters.
inline constexpr std::string_view kDoneEditingQuestion = "     Klaar met bewerken? (j/n)    ";

// True when the person is done, false when they stopped waiting.
bool askDoneEditing(AppState& st);
