#include "screen/key_translation.h"

#include <gtest/gtest.h>

#include "screen/text_screen.h"

TEST(KeyTranslation, KeyDownCodes)
{
    struct Case {
        const char* name;
        KeyPress press;
        std::string expected;
    } cases[] = {
        {"Enter", {UsbKey::Return, '\r'}, Key::Enter},
        {"keypad Enter", {UsbKey::KeypadEnter, '\r'}, Key::Enter},
        // Its "-" text is dropped by the window: the key stands for it.
        {"keypad minus", {UsbKey::KeypadMinus, '-'}, Key::KeypadMinus},
        {"keypad minus, Num Lock on",
         {UsbKey::KeypadMinus, '-', false, false, true},
         Key::KeypadMinus},
        {"main minus types as text", {UsbKey::Minus, '-'}, ""},
        {"Escape", {UsbKey::Escape, 27}, Key::Escape},
        {"Backspace", {UsbKey::Backspace, 8}, Key::Backspace},
        {"Tab", {UsbKey::Tab, 9}, Key::Tab},
        {"Shift+Tab is Tab", {UsbKey::Tab, 9}, Key::Tab},
        {"Ctrl+V", {UsbKey::A + 21, 'v', true}, Key::Paste},
        {"Ctrl+V on a layout with v elsewhere", {UsbKey::A + 5, 'v', true}, Key::Paste},
        {"Ctrl+C queues nothing", {UsbKey::A + 2, 'c', true}, ""},
        {"Ctrl+Alt+V queues nothing", {UsbKey::A + 21, 'v', true, true}, ""},
        {"Ctrl+P for Insert, Home", {UsbKey::A + 15, 'p', true}, Key::CtrlP},
        {"Ctrl+Z for Insert, Delete", {UsbKey::A + 25, 'z', true}, Key::CtrlZ},
        {"Ctrl+Z where the layout has z on the Y key", {UsbKey::A + 24, 'z', true}, Key::CtrlZ},
        {"Ctrl+T for Insert, F1", {UsbKey::A + 19, 't', true}, Key::CtrlT},
        {"Ctrl+E for Insert, F2", {UsbKey::A + 4, 'e', true}, Key::CtrlE},
        {"AltGr+E (Ctrl+Alt) types the euro as text", {UsbKey::A + 4, 'e', true, true}, ""},
        {"plain p comes as text", {UsbKey::A + 15, 'p'}, ""},
        {"plain v comes as text", {UsbKey::A + 21, 'v'}, ""},
        {"space comes as text", {UsbKey::Space, ' '}, ""},
        {"Up", {UsbKey::Up}, Key::Up},
        {"Down", {UsbKey::Down}, Key::Down},
        {"Left", {UsbKey::Left}, Key::Left},
        {"Right", {UsbKey::Right}, Key::Right},
        {"Home", {UsbKey::Home}, Key::Home},
        {"End", {UsbKey::End}, Key::End},
        {"Page Up", {UsbKey::PageUp}, Key::PageUp},
        {"Page Down", {UsbKey::PageDown}, Key::PageDown},
        {"Insert", {UsbKey::Insert}, Key::Insert},
        {"Delete", {UsbKey::Delete}, Key::Delete},
        {"Ctrl+Home is still Home", {UsbKey::Home, 0, true}, Key::Home},
        {"F1", {UsbKey::F1}, Key::F1},
        {"F2", {UsbKey::F1 + 1}, Key::F2},
        {"F3", {UsbKey::F1 + 2}, "\xFF="},
        {"F10",
         {UsbKey::F1 + 9},
         "\xFF"
         "D"},
        {"F11",
         {UsbKey::F1 + 10},
         "\xFF"
         "W"},
        {"F12",
         {UsbKey::F12},
         "\xFF"
         "X"},
        {"keypad 8, Num Lock off", {UsbKey::Keypad1 + 7}, Key::Up},
        {"keypad 7, Num Lock off", {UsbKey::Keypad1 + 6}, Key::Home},
        {"keypad 0, Num Lock off", {UsbKey::Keypad0}, Key::Insert},
        {"keypad period, Num Lock off", {UsbKey::KeypadPeriod}, Key::Delete},
        {"keypad 5, Num Lock off", {UsbKey::Keypad1 + 4}, ""},
        {"keypad 8, Num Lock on", {UsbKey::Keypad1 + 7, '8', false, false, true}, ""},
        {"Shift alone", {UsbKey::LeftShift}, ""},
        {"Alt alone", {UsbKey::LeftAlt}, ""},
        {"Caps Lock", {UsbKey::CapsLock}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyCodeForPress(c.press), c.expected) << c.name;
}

TEST(KeyTranslation, HeldKeyScanCodes)
{
    struct Case {
        const char* name;
        int usbKey;
        int scanCode;
    } cases[] = {
        {"left Alt", UsbKey::LeftAlt, 56},
        {"right Alt", UsbKey::RightAlt, 56},
        {"F4", UsbKey::F1 + 3, 62},
        {"left Shift", UsbKey::LeftShift, 42},
        {"right Shift", UsbKey::RightShift, 54},
        {"Ctrl", UsbKey::RightCtrl, 29},
        {"A", UsbKey::A, 30},
        {"Q", UsbKey::A + 16, 16},
        {"Z", UsbKey::A + 25, 44},
        {"M", UsbKey::A + 12, 50},
        {"1", UsbKey::Digit1, 2},
        {"0", UsbKey::Digit0, 11},
        {"Escape", UsbKey::Escape, 1},
        {"Enter", UsbKey::Return, 28},
        {"Space", UsbKey::Space, 57},
        {"Home", UsbKey::Home, 71},
        {"Delete", UsbKey::Delete, 83},
        {"F10", UsbKey::F1 + 9, 68},
        {"F11", UsbKey::F1 + 10, 87},
        {"F12", UsbKey::F12, 88},
        {"keypad 8", UsbKey::Keypad1 + 7, 72},
        {"keypad 5", UsbKey::Keypad1 + 4, 76},
        {"unknown", 0, -1},
        {"beyond the table", 500, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pcScanCode(c.usbKey), c.scanCode) << c.name;
}

TEST(KeyTranslation, TypedTextBecomesSingleBytes)
{
    struct Case {
        std::string utf8;
        std::string expected;
    } cases[] = {
        {"a", "a"},           {"\xC3\xA9", "\x82"},  // é
        {"\xC3\xB6", "\x94"},                        // ö
        {"\xE2\x82\xAC", ""},                        // euro sign: no byte
        {"\r", ""},                                  // control characters never come as text
        {"ab", "ab"},                                // a composed string: one code per character
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyBytesForText(c.utf8), c.expected) << c.utf8;
}
