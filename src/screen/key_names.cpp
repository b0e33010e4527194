#include "screen/key_names.h"

#include <string>
#include <utility>

#include "screen/text_screen.h"

namespace {

const std::pair<const std::string&, KeyName> kNamedKeys[] = {
    {Key::Enter, KeyName::Enter},
    {Key::Escape, KeyName::Escape},
    {Key::Backspace, KeyName::Backspace},
    {Key::Tab, KeyName::Tab},
    {Key::Paste, KeyName::Paste},
    {Key::CtrlP, KeyName::CtrlP},
    {Key::CtrlZ, KeyName::CtrlZ},
    {Key::CtrlT, KeyName::CtrlT},
    {Key::CtrlE, KeyName::CtrlE},
    {Key::Up, KeyName::Up},
    {Key::Down, KeyName::Down},
    {Key::Left, KeyName::Left},
    {Key::Right, KeyName::Right},
    {Key::Home, KeyName::Home},
    {Key::End, KeyName::End},
    {Key::PageUp, KeyName::PageUp},
    {Key::PageDown, KeyName::PageDown},
    {Key::Insert, KeyName::Insert},
    {Key::Delete, KeyName::Delete},
    {Key::F1, KeyName::F1},
    {Key::F2, KeyName::F2},
    {Key::F3, KeyName::F3},
    {Key::Close, KeyName::Close},
    {Key::KeypadMinus, KeyName::KeypadMinus},
};

}  // namespace

KeyName keyName(std::string_view keyCode)
{
    for (const auto& [code, name] : kNamedKeys) {
        if (keyCode == code)
            return name;
    }
    if (keyCode.size() == 1)
        return KeyName::Character;
    return KeyName::Other;
}
