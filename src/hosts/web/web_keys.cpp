// KeyboardEvent.code names to PC keys.
#include "hosts/web/web_keys.h"

#include <array>
#include <utility>

namespace qdv {
namespace {

using Named = std::pair<std::string_view, PcKey>;

// The keys whose names follow no pattern ("KeyA", "Digit1", "F1", "Numpad1" do).
// clang-format off
constexpr std::array kNamedKeys = {
    Named{"Escape", PcKey::Esc},           Named{"Minus", PcKey::Minus},
    Named{"Equal", PcKey::Equals},         Named{"Backspace", PcKey::Backspace},
    Named{"Tab", PcKey::Tab},              Named{"BracketLeft", PcKey::LeftBracket},
    Named{"BracketRight", PcKey::RightBracket}, Named{"Enter", PcKey::Enter},
    Named{"Semicolon", PcKey::Semicolon},  Named{"Quote", PcKey::Quote},
    Named{"Backquote", PcKey::Backquote},  Named{"Backslash", PcKey::Backslash},
    Named{"IntlBackslash", PcKey::Backslash}, Named{"Comma", PcKey::Comma},
    Named{"Period", PcKey::Period},        Named{"Slash", PcKey::Slash},
    Named{"Space", PcKey::Space},          Named{"Home", PcKey::Home},
    Named{"ArrowUp", PcKey::Up},           Named{"PageUp", PcKey::PageUp},
    Named{"ArrowLeft", PcKey::Left},       Named{"ArrowRight", PcKey::Right},
    Named{"End", PcKey::End},              Named{"ArrowDown", PcKey::Down},
    Named{"PageDown", PcKey::PageDown},    Named{"Insert", PcKey::Insert},
    Named{"Delete", PcKey::Delete},        Named{"NumpadDecimal", PcKey::KeypadPeriod},
    Named{"NumpadMultiply", PcKey::KeypadStar}, Named{"NumpadSubtract", PcKey::KeypadMinus},
    Named{"NumpadAdd", PcKey::KeypadPlus}, Named{"NumpadDivide", PcKey::KeypadSlash},
    Named{"NumpadEnter", PcKey::KeypadEnter},
};
// clang-format on

PcKey Offset(PcKey first, int n) { return static_cast<PcKey>(static_cast<int>(first) + n); }

// The number after `prefix` in `code` ("F12" -> 12), or -1.
int NumberAfter(std::string_view code, std::string_view prefix) {
  // One or two characters must follow the prefix, so a bare "F" and "NumpadAdd" both give -1, and
  // the result stays within 0 to 99.
  if (code.size() <= prefix.size() || code.size() > prefix.size() + 2 || code.substr(0, prefix.size()) != prefix)
    return -1;
  int n = 0;
  for (const char c : code.substr(prefix.size())) {
    if (c < '0' || c > '9') return -1;
    // For "F12", n goes from 0 to 1 and then to 1 * 10 + 2 = 12.
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

PcKey PcKeyForCode(std::string_view code) {
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
    // KeyForChar needs this argument, but its value is not used here: the code names a position,
    // and the Shift state travels in the KeyMods.
    bool shift = false;
    return KeyForChar(static_cast<uint8_t>(code[3] - 'A' + 'a'), shift);
  }
  if (const int d = NumberAfter(code, "Digit"); d >= 0 && d <= 9) {
    // Digit0 is handled apart because the offset counts from Digit1: "Digit7" is Digit1 + 6. This
    // relies on PcKey keeping Digit1 to Digit9 consecutive.
    return d == 0 ? PcKey::Digit0 : Offset(PcKey::Digit1, d - 1);
  }
  // Keypad0 to Keypad9 must be consecutive in PcKey too. "NumpadEnter" and the other named keypad
  // keys give -1 here and go on to the table.
  if (const int k = NumberAfter(code, "Numpad"); k >= 0 && k <= 9) return Offset(PcKey::Keypad0, k);
  // "F0" falls through to None, while numbers up to 99 reach FunctionKey.
  if (const int f = NumberAfter(code, "F"); f >= 1) return FunctionKey(f);
  for (const auto& [name, key] : kNamedKeys)
    if (name == code) return key;
  return PcKey::None;
}

KeyEvent TranslateWebKey(std::string_view code, const KeyMods& mods) {
  // Tested on the code itself, since "Pause" and "Cancel" are not in the table and PcKeyForCode
  // returns None for them. Without Ctrl, "KeyC" stays a plain letter.
  const bool break_key = mods.ctrl && (code == "KeyC" || code == "Pause" || code == "Cancel");
  return KeyEventFor(PcKeyForCode(code), mods, break_key, KeyHost::Page);
}

}  // namespace qdv
