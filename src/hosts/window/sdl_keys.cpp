// SDL scancodes to PC keys, and the window's own key combinations.
#include "hosts/window/sdl_keys.h"

#include "hosts/common/pc_keys.h"

namespace qdv {
namespace {

// Tries the ranges whose keys are consecutive in SDL's numbering first, then the single keys in
// the switch. A key with no counterpart gives PcKey::None.
PcKey PcKeyForScancode(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
    bool shift = false;
    // SDL_SCANCODE_C, two past A, becomes 'c' and so that letter's key. The local `shift` is
    // dropped after the call: the real Shift state comes from `mod` in TranslateSdlKey.
    return KeyForChar(static_cast<uint8_t>('a' + (sc - SDL_SCANCODE_A)), shift);
  }
  // SDL numbers this row 1 to 9 and then 0, so 0 lands nine past Digit1. PcKey must keep its ten
  // digits consecutive in that order.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) {
    return static_cast<PcKey>(static_cast<int>(PcKey::Digit1) + (sc - SDL_SCANCODE_1));
  }
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return FunctionKey(1 + (sc - SDL_SCANCODE_F1));
  // Keypad 5 becomes Keypad1 + 4, so PcKey needs these nine in numeric order. Keypad 0 comes after
  // 9 in SDL and is left to the switch.
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) {
    return static_cast<PcKey>(static_cast<int>(PcKey::Keypad1) + (sc - SDL_SCANCODE_KP_1));
  }
  // clang-format off
  switch (sc) {
    case SDL_SCANCODE_ESCAPE: return PcKey::Esc;
    case SDL_SCANCODE_MINUS: return PcKey::Minus;
    case SDL_SCANCODE_EQUALS: return PcKey::Equals;
    case SDL_SCANCODE_BACKSPACE: return PcKey::Backspace;
    case SDL_SCANCODE_TAB: return PcKey::Tab;
    case SDL_SCANCODE_LEFTBRACKET: return PcKey::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET: return PcKey::RightBracket;
    case SDL_SCANCODE_RETURN: return PcKey::Enter;
    case SDL_SCANCODE_SEMICOLON: return PcKey::Semicolon;
    case SDL_SCANCODE_APOSTROPHE: return PcKey::Quote;
    case SDL_SCANCODE_GRAVE: return PcKey::Backquote;
    case SDL_SCANCODE_BACKSLASH: case SDL_SCANCODE_NONUSHASH: case SDL_SCANCODE_NONUSBACKSLASH:
      return PcKey::Backslash;
    case SDL_SCANCODE_COMMA: return PcKey::Comma;
    case SDL_SCANCODE_PERIOD: return PcKey::Period;
    case SDL_SCANCODE_SLASH: return PcKey::Slash;
    case SDL_SCANCODE_SPACE: return PcKey::Space;
    case SDL_SCANCODE_HOME: return PcKey::Home;
    case SDL_SCANCODE_UP: return PcKey::Up;
    case SDL_SCANCODE_PAGEUP: return PcKey::PageUp;
    case SDL_SCANCODE_LEFT: return PcKey::Left;
    case SDL_SCANCODE_RIGHT: return PcKey::Right;
    case SDL_SCANCODE_END: return PcKey::End;
    case SDL_SCANCODE_DOWN: return PcKey::Down;
    case SDL_SCANCODE_PAGEDOWN: return PcKey::PageDown;
    case SDL_SCANCODE_INSERT: return PcKey::Insert;
    case SDL_SCANCODE_DELETE: return PcKey::Delete;
    case SDL_SCANCODE_KP_0: return PcKey::Keypad0;
    case SDL_SCANCODE_KP_PERIOD: return PcKey::KeypadPeriod;
    case SDL_SCANCODE_KP_MULTIPLY: return PcKey::KeypadStar;
    case SDL_SCANCODE_KP_MINUS: return PcKey::KeypadMinus;
    case SDL_SCANCODE_KP_PLUS: return PcKey::KeypadPlus;
    case SDL_SCANCODE_KP_DIVIDE: return PcKey::KeypadSlash;
    case SDL_SCANCODE_KP_ENTER: return PcKey::KeypadEnter;
    default: return PcKey::None;
  }
  // clang-format on
}

}  // namespace

WindowKey TranslateSdlKey(SDL_Scancode sc, uint16_t mod) {
  KeyMods mods;
  mods.shift = (mod & KMOD_SHIFT) != 0;
  mods.ctrl = (mod & KMOD_CTRL) != 0;
  mods.alt = (mod & KMOD_ALT) != 0;
  mods.caps_lock = (mod & KMOD_CAPS) != 0;
  mods.num_lock = (mod & KMOD_NUM) != 0;
  // The flag is worked out from the scancode because Pause and Cancel have no PcKey: they reach
  // KeyEventFor as None, and only `break_key` tells them apart. Either Ctrl key counts, as
  // KMOD_CTRL covers both.
  const bool break_key = mods.ctrl && (sc == SDL_SCANCODE_C || sc == SDL_SCANCODE_PAUSE || sc == SDL_SCANCODE_CANCEL);
  return KeyEventFor(PcKeyForScancode(sc), mods, break_key, KeyHost::Window);
}

}  // namespace qdv
