// Key translation for the window: physical keys, numbered by their USB HID
// usage (the numbering SDL uses for scan codes), to PC scan codes and to the
// key codes of the key queue. Plain ints, so it is testable without a window.
//
// Keys that queue a code on key-down (everything else that types a character
// arrives as text input, one byte per character, and queues nothing here):
//
//   Enter, keypad Enter   13            Escape      27
//   Backspace              8            Tab          9
//   Ctrl+V                22            other Ctrl+letter: nothing
//   Ctrl+P / Ctrl+Z       16 / 26       Ctrl+T / Ctrl+E   20 / 5
//   Up / Down      255 72 / 255 80      Left / Right  255 75 / 255 77
//   Home / End     255 71 / 255 79      PgUp / PgDn   255 73 / 255 81
//   Insert / Del   255 82 / 255 83      F1..F10       255 59..68
//   F11 / F12      255 87 / 255 88
//   keypad 7 8 9 4 6 1 2 3 0 . with Num Lock off: Home Up PgUp Left Right
//   End Down PgDn Insert Delete, as the grey keys
//   keypad minus   255 74; the window drops the "-" text that follows it
//
// Modifier keys, Caps Lock, Num Lock, Print Screen, Pause and the keypad 5
// (Num Lock off) queue nothing; they only show in the held-key table.
#pragma once

#include <string>

namespace UsbKey {
constexpr int A = 4;        // A..Z are 4..29
constexpr int Digit1 = 30;  // 1..9 are 30..38, 0 is 39
constexpr int Digit0 = 39;
constexpr int Return = 40;
constexpr int Escape = 41;
constexpr int Backspace = 42;
constexpr int Tab = 43;
constexpr int Space = 44;
constexpr int Minus = 45;
constexpr int Equals = 46;
constexpr int LeftBracket = 47;
constexpr int RightBracket = 48;
constexpr int Backslash = 49;
constexpr int NonUsHash = 50;
constexpr int Semicolon = 51;
constexpr int Apostrophe = 52;
constexpr int Grave = 53;
constexpr int Comma = 54;
constexpr int Period = 55;
constexpr int Slash = 56;
constexpr int CapsLock = 57;
constexpr int F1 = 58;  // F1..F12 are 58..69
constexpr int F12 = 69;
constexpr int PrintScreen = 70;
constexpr int ScrollLock = 71;
constexpr int Pause = 72;
constexpr int Insert = 73;
constexpr int Home = 74;
constexpr int PageUp = 75;
constexpr int Delete = 76;
constexpr int End = 77;
constexpr int PageDown = 78;
constexpr int Right = 79;
constexpr int Left = 80;
constexpr int Down = 81;
constexpr int Up = 82;
constexpr int NumLock = 83;
constexpr int KeypadDivide = 84;
constexpr int KeypadMultiply = 85;
constexpr int KeypadMinus = 86;
constexpr int KeypadPlus = 87;
constexpr int KeypadEnter = 88;
constexpr int Keypad1 = 89;  // keypad 1..9 are 89..97
constexpr int Keypad0 = 98;
constexpr int KeypadPeriod = 99;
constexpr int NonUsBackslash = 100;
constexpr int Application = 101;
constexpr int LeftCtrl = 224;
constexpr int LeftShift = 225;
constexpr int LeftAlt = 226;
constexpr int LeftGui = 227;
constexpr int RightCtrl = 228;
constexpr int RightShift = 229;
constexpr int RightAlt = 230;
constexpr int RightGui = 231;
}  // namespace UsbKey

// The PC scan code of a physical key (left and right Shift 42 and 54, either
// Alt 56, either Ctrl 29, F4 62, ...); -1 for keys without one.
int pcScanCode(int usbKey);

struct KeyPress {
    int usbKey = 0;     // physical key
    int character = 0;  // the layout's key symbol; for letter keys the lower-case letter
    bool ctrl = false;
    bool alt = false;
    bool numLock = false;
};

// The key code a key-down queues; "" when the key queues nothing itself
// (its character, if any, comes as text input).
std::string keyCodeForPress(const KeyPress& press);

// The key codes of typed text (UTF-8): one single-byte code per character
// that code page 437 has; the rest, and control characters, are dropped.
std::string keyBytesForText(const std::string& utf8);
