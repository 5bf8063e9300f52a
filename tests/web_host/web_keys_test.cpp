// The page's key table: KeyboardEvent.code names to PC keys, and what a key event does.
#include "hosts/web/web_keys.h"

#include <gtest/gtest.h>

namespace qdv {
namespace {

// Each name must give exactly the key of its row, so a name outside the table has to come back as
// PcKey::None and not as its nearest match. The last rows hold the boundaries: F0 and F13 lie just
// beyond F1 and F12, Digit10 has one digit too many, F1x is a good name with a tail, and Keya and
// escape differ from good names only in case. Two names may share a key, as Backslash and
// IntlBackslash do.
TEST(WebKeys, CodesNameThePcKeys) {
  struct Case {
    const char* code;
    PcKey key;
  };
  // clang-format off
  const Case cases[] = {
      {"KeyA", PcKey::A},           {"KeyZ", PcKey::Z},           {"KeyQ", PcKey::Q},
      {"Digit1", PcKey::Digit1},    {"Digit9", PcKey::Digit9},    {"Digit0", PcKey::Digit0},
      {"F1", PcKey::F1},            {"F10", PcKey::F10},          {"F12", PcKey::F12},
      {"Numpad0", PcKey::Keypad0},  {"Numpad7", PcKey::Keypad7},  {"Numpad9", PcKey::Keypad9},
      {"Escape", PcKey::Esc},       {"Enter", PcKey::Enter},      {"NumpadEnter", PcKey::KeypadEnter},
      {"Space", PcKey::Space},      {"Backspace", PcKey::Backspace}, {"Tab", PcKey::Tab},
      {"Minus", PcKey::Minus},      {"Equal", PcKey::Equals},     {"Backquote", PcKey::Backquote},
      {"BracketLeft", PcKey::LeftBracket}, {"BracketRight", PcKey::RightBracket},
      {"Backslash", PcKey::Backslash}, {"IntlBackslash", PcKey::Backslash},
      {"Semicolon", PcKey::Semicolon}, {"Quote", PcKey::Quote},   {"Comma", PcKey::Comma},
      {"Period", PcKey::Period},    {"Slash", PcKey::Slash},
      {"ArrowUp", PcKey::Up},       {"ArrowDown", PcKey::Down},   {"ArrowLeft", PcKey::Left},
      {"ArrowRight", PcKey::Right}, {"Home", PcKey::Home},        {"End", PcKey::End},
      {"PageUp", PcKey::PageUp},    {"PageDown", PcKey::PageDown}, {"Insert", PcKey::Insert},
      {"Delete", PcKey::Delete},    {"NumpadDecimal", PcKey::KeypadPeriod},
      {"NumpadMultiply", PcKey::KeypadStar}, {"NumpadSubtract", PcKey::KeypadMinus},
      {"NumpadAdd", PcKey::KeypadPlus}, {"NumpadDivide", PcKey::KeypadSlash},
      // Not keys of the PC's keyboard, or not names at all.
      {"ShiftLeft", PcKey::None},   {"MetaLeft", PcKey::None},    {"Pause", PcKey::None},
      {"F0", PcKey::None},          {"F13", PcKey::None},         {"F1x", PcKey::None},
      {"Key", PcKey::None},         {"KeyAB", PcKey::None},       {"Keya", PcKey::None},
      {"Digit", PcKey::None},       {"Digit10", PcKey::None},     {"Numpad", PcKey::None},
      {"Numpad10", PcKey::None},    {"", PcKey::None},            {"escape", PcKey::None},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(PcKeyForCode(c.code), c.key) << c.code;
}

// The modifiers decide what a name does: Enter alone is a key but with alt a host action, and
// Pause alone does nothing but with ctrl is a break. Pause has no PcKey in the test above, so a
// break cannot be found from the PcKey alone.
TEST(WebKeys, EventsGiveWordsBreaksAndHostKeys) {
  const KeyMods none{}, shift{.shift = true}, ctrl{.ctrl = true}, alt{.alt = true}, num{.num_lock = true};
  struct Case {
    const char* code;
    KeyMods mods;
    KeyAction action;
    // The high byte is the scan code and the low byte the character: 0x1E61 is scan code 0x1E with
    // 0x61, "a", and shift changes only the low byte, to 0x41, "A". It is 0 in the rows whose
    // action is not Key.
    uint16_t word;
    HostAction host;
  };
  const Case cases[] = {
      {"KeyA", none, KeyAction::Key, 0x1E61, HostAction::None},
      {"KeyA", shift, KeyAction::Key, 0x1E41, HostAction::None},
      {"Digit0", none, KeyAction::Key, 0x0B30, HostAction::None},
      {"Space", none, KeyAction::Key, 0x3920, HostAction::None},
      {"Escape", none, KeyAction::Key, 0x011B, HostAction::None},
      {"Enter", none, KeyAction::Key, 0x1C0D, HostAction::None},
      {"F1", none, KeyAction::Key, 0x3B00, HostAction::None},  // extended: 0, then the scan code
      {"ArrowUp", none, KeyAction::Key, 0x4800, HostAction::None},
      {"Numpad5", num, KeyAction::Key, 0x4C35, HostAction::None},
      {"KeyC", ctrl, KeyAction::Break, 0, HostAction::None},
      {"Pause", ctrl, KeyAction::Break, 0, HostAction::None},
      {"Cancel", ctrl, KeyAction::Break, 0, HostAction::None},
      {"Pause", none, KeyAction::None, 0, HostAction::None},
      {"ShiftLeft", shift, KeyAction::None, 0, HostAction::None},
      {"Enter", alt, KeyAction::Host, 0, HostAction::ToggleFullscreen},
      {"NumpadEnter", alt, KeyAction::Host, 0, HostAction::ToggleFullscreen},
      {"F5", ctrl, KeyAction::Host, 0, HostAction::Screenshot},
      {"F11", ctrl, KeyAction::Host, 0, HostAction::Slower},
      {"F12", ctrl, KeyAction::Host, 0, HostAction::Faster},
  };
  // All three parts are compared in every row, so a break or host key that also carried a word
  // would fail. EXPECT lets the remaining parts and rows run after a mismatch.
  for (const Case& c : cases) {
    const KeyEvent event = TranslateWebKey(c.code, c.mods);
    EXPECT_EQ(event.action, c.action) << c.code;
    EXPECT_EQ(event.word, c.word) << c.code;
    EXPECT_EQ(event.host, c.host) << c.code;
  }
}

}  // namespace
}  // namespace qdv
