// The keys the dialogs act on, by name instead of by the bytes of their key
// codes (see Key:: in text_screen.h).
#pragma once

#include <string_view>

enum class KeyName {
    Character,  // any other single byte: typed into a box
    Enter,
    Escape,
    Backspace,
    Tab,
    Paste,  // Ctrl+V
    CtrlP,
    CtrlZ,
    CtrlT,
    CtrlE,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    F1,
    F2,
    F3,
    Close,        // the window's close button
    KeypadMinus,  // types "-" into a box being edited
    Other,        // a key without a name here (F4, F11, ...), or no key
};

KeyName keyName(std::string_view keyCode);
