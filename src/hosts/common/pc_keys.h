// The keys of a PC keyboard (US layout) and the BIOS key words they give: character in the
// low byte, scan code in the high byte, character 0 for the extended keys (function and
// cursor keys, Alt combinations). Hosts translate their own key events into a PcKey and
// the shift state; this table does the rest, as the keyboard BIOS does.
//
// Conventions: Alt wins over Ctrl, Ctrl over Shift. Caps Lock swaps the case of letters
// only; Num Lock (inverted by Shift) makes the keypad type digits. Combinations the BIOS
// drops (Ctrl+1, Alt+keypad digits and the like) give no word.
#pragma once

#include <cstdint>
#include <optional>

namespace qdv {

// clang-format off
enum class PcKey : uint8_t {
  None,
  Esc,
  Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
  Minus, Equals, Backspace, Tab,
  Q, W, E, R, T, Y, U, I, O, P, LeftBracket, RightBracket, Enter,
  A, S, D, F, G, H, J, K, L, Semicolon, Quote, Backquote, Backslash,
  Z, X, C, V, B, N, M, Comma, Period, Slash, Space,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Home, Up, PageUp, Left, Right, End, Down, PageDown, Insert, Delete,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadPeriod, KeypadStar, KeypadMinus, KeypadPlus, KeypadSlash, KeypadEnter,
  Count
};
// clang-format on

struct KeyMods {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool caps_lock = false;
  bool num_lock = false;
};

// The BIOS word of a key pressed with the given shift state, if it gives one.
std::optional<uint16_t> BiosWord(PcKey key, KeyMods mods);

// The key (and whether Shift is needed) that types printable ASCII `ch` (20h-7Eh) on a US
// keyboard; PcKey::None for other codes.
PcKey KeyForChar(uint8_t ch, bool& shift);

// Function key n (1 to 12), or PcKey::None.
PcKey FunctionKey(int n);

}  // namespace qdv
