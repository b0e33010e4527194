#include "screen/key_translation.h"

#include "platform/cp437.h"
#include "screen/text_screen.h"

namespace {

// PC scan codes of the letters A..Z, in alphabet order.
constexpr int kLetterScanCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                      49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

std::string extended(int scanCode)
{
    return std::string(1, '\xFF') + static_cast<char>(scanCode);
}

// Grey navigation keys and the keypad's navigation meaning share scan codes.
int navigationScanCode(int usbKey, bool numLock)
{
    switch (usbKey) {
    case UsbKey::Home: return 71;
    case UsbKey::Up: return 72;
    case UsbKey::PageUp: return 73;
    case UsbKey::Left: return 75;
    case UsbKey::Right: return 77;
    case UsbKey::End: return 79;
    case UsbKey::Down: return 80;
    case UsbKey::PageDown: return 81;
    case UsbKey::Insert: return 82;
    case UsbKey::Delete: return 83;
    default: break;
    }
    if (numLock)
        return -1;  // the keypad then types digits
    switch (usbKey) {
    case UsbKey::Keypad1 + 6: return 71;  // 7
    case UsbKey::Keypad1 + 7: return 72;  // 8
    case UsbKey::Keypad1 + 8: return 73;  // 9
    case UsbKey::Keypad1 + 3: return 75;  // 4
    case UsbKey::Keypad1 + 5: return 77;  // 6
    case UsbKey::Keypad1 + 0: return 79;  // 1
    case UsbKey::Keypad1 + 1: return 80;  // 2
    case UsbKey::Keypad1 + 2: return 81;  // 3
    case UsbKey::Keypad0: return 82;
    case UsbKey::KeypadPeriod: return 83;
    default: return -1;
    }
}

}  // namespace

int pcScanCode(int usbKey)
{
    if (usbKey >= UsbKey::A && usbKey < UsbKey::A + 26)
        return kLetterScanCodes[usbKey - UsbKey::A];
    if (usbKey >= UsbKey::Digit1 && usbKey <= UsbKey::Digit0)
        return 2 + (usbKey - UsbKey::Digit1);  // 1..9 are 2..10, 0 is 11
    if (usbKey >= UsbKey::F1 && usbKey < UsbKey::F1 + 10)
        return 59 + (usbKey - UsbKey::F1);
    const int navigation = navigationScanCode(usbKey, false);
    if (navigation >= 0)
        return navigation;
    switch (usbKey) {
    case UsbKey::Return: return 28;
    case UsbKey::Escape: return 1;
    case UsbKey::Backspace: return 14;
    case UsbKey::Tab: return 15;
    case UsbKey::Space: return 57;
    case UsbKey::Minus: return 12;
    case UsbKey::Equals: return 13;
    case UsbKey::LeftBracket: return 26;
    case UsbKey::RightBracket: return 27;
    case UsbKey::Backslash: return 43;
    case UsbKey::NonUsHash: return 43;
    case UsbKey::Semicolon: return 39;
    case UsbKey::Apostrophe: return 40;
    case UsbKey::Grave: return 41;
    case UsbKey::Comma: return 51;
    case UsbKey::Period: return 52;
    case UsbKey::Slash: return 53;
    case UsbKey::CapsLock: return 58;
    case UsbKey::F1 + 10: return 87;  // F11
    case UsbKey::F12: return 88;
    case UsbKey::PrintScreen: return 55;
    case UsbKey::ScrollLock: return 70;
    case UsbKey::NumLock: return 69;
    case UsbKey::KeypadDivide: return 53;
    case UsbKey::KeypadMultiply: return 55;
    case UsbKey::KeypadMinus: return 74;
    case UsbKey::KeypadPlus: return 78;
    case UsbKey::KeypadEnter: return 28;
    case UsbKey::Keypad1 + 4: return 76;  // 5
    case UsbKey::NonUsBackslash: return 86;
    case UsbKey::Application: return 93;
    case UsbKey::LeftCtrl:
    case UsbKey::RightCtrl: return 29;
    case UsbKey::LeftShift: return 42;
    case UsbKey::RightShift: return 54;
    case UsbKey::LeftAlt:
    case UsbKey::RightAlt: return 56;
    case UsbKey::LeftGui: return 91;
    case UsbKey::RightGui: return 92;
    default: return -1;
    }
}

std::string keyCodeForPress(const KeyPress& press)
{
    switch (press.usbKey) {
    case UsbKey::Return:
    case UsbKey::KeypadEnter: return "\r";
    case UsbKey::Escape: return "\x1B";
    case UsbKey::Backspace: return "\b";
    case UsbKey::Tab: return "\t";
    case UsbKey::KeypadMinus: return press.ctrl || press.alt ? "" : Key::KeypadMinus;
    default: break;
    }
    // Ctrl+V pastes; Ctrl+P, Z, T and E stand in for the Insert commands on
    // keyboards without Insert. Their control codes, as a terminal sends them.
    // Ctrl+Alt is AltGr on Windows: it types characters.
    if (press.ctrl && !press.alt) {
        for (char letter : {'v', 'p', 'z', 't', 'e'}) {
            if (press.character == letter)
                return std::string(1, static_cast<char>(letter - 'a' + 1));
        }
    }
    const int navigation = navigationScanCode(press.usbKey, press.numLock);
    if (navigation >= 0)
        return extended(navigation);
    if (press.usbKey >= UsbKey::F1 && press.usbKey <= UsbKey::F12)
        return extended(pcScanCode(press.usbKey));
    return "";
}

std::string keyBytesForText(const std::string& utf8)
{
    return utf8ToCp437(utf8, false);
}
