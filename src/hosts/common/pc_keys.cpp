// The keyboard BIOS's translation table for a US PC keyboard.
#include "hosts/common/pc_keys.h"

#include <array>

namespace qdv {
namespace {

// One key's BIOS words, one for each shift state. Since 0 means no word, BiosWord can never return
// 0 as a key.
struct KeyWords {
  uint16_t normal, shift, ctrl, alt;  // 0: no word
};

// Count stands last in PcKey, so it equals the number of rows, including an empty one for None.
constexpr size_t kKeys = static_cast<size_t>(PcKey::Count);

// A character key: scan code, plain and shifted character, Ctrl character (0: none), and
// whether Alt gives scan << 8.
constexpr KeyWords CharKey(uint8_t scan, uint8_t plain, uint8_t shifted, uint16_t ctrl, bool alt = true) {
  // The scan code fills the high byte and the character the low one. Q has scan code 10h, so it
  // gives 1071h plain, 1051h shifted, 1011h with Ctrl and 1000h with Alt.
  const uint16_t s = static_cast<uint16_t>(scan << 8);
  return {static_cast<uint16_t>(s | plain), static_cast<uint16_t>(s | shifted),
          ctrl == 0 ? uint16_t{0} : static_cast<uint16_t>(s | (ctrl & 0xFF)), alt ? s : uint16_t{0}};
}

// An extended key: character 0 with its plain, Ctrl and Alt scan codes.
constexpr KeyWords ExtKey(uint8_t scan, uint8_t ctrl_scan, uint8_t alt_scan) {
  // Shift makes no difference to these keys, so the plain word is stored twice. Home gives 4700h,
  // 4700h, 7700h and 9700h.
  return {static_cast<uint16_t>(scan << 8), static_cast<uint16_t>(scan << 8), static_cast<uint16_t>(ctrl_scan << 8),
          static_cast<uint16_t>(alt_scan << 8)};
}

// Unlike ExtKey, takes a separate scan code for Shift: F1 gives 3B00h, but 5400h with Shift.
constexpr KeyWords FnKey(uint8_t scan, uint8_t shift_scan, uint8_t ctrl_scan, uint8_t alt_scan) {
  return {static_cast<uint16_t>(scan << 8), static_cast<uint16_t>(shift_scan << 8),
          static_cast<uint16_t>(ctrl_scan << 8), static_cast<uint16_t>(alt_scan << 8)};
}

constexpr std::array<KeyWords, kKeys> BuildTable() {
  // Starts with zeros, so a key that is not set below gives no word in any state.
  std::array<KeyWords, kKeys> t{};
  auto set = [&t](PcKey k, KeyWords w) { t[static_cast<size_t>(k)] = w; };
  set(PcKey::Esc, {0x011B, 0x011B, 0x011B, 0x0100});
  // Digit row: Alt+1 .. Alt+= are 78h .. 83h; Ctrl gives only NUL, RS and US.
  const char digits[] = "1234567890";
  const char shifted_digits[] = "!@#$%^&*()";
  // Relies on Digit1 to Digit0 standing together in PcKey in keyboard order, with 0 last. For i =
  // 9 the scan code is 0Bh, the characters are '0' and ')', and the Alt word is 8100h.
  for (int i = 0; i < 10; ++i) {
    KeyWords w = CharKey(static_cast<uint8_t>(2 + i), static_cast<uint8_t>(digits[i]),
                         static_cast<uint8_t>(shifted_digits[i]), 0, false);
    w.alt = static_cast<uint16_t>((0x78 + i) << 8);
    t[static_cast<size_t>(PcKey::Digit1) + i] = w;
  }
  // Has to follow the loop, which writes whole rows. CharKey reads a Ctrl character of 0 as no
  // word, so the NUL of Ctrl+2 cannot come from it.
  t[static_cast<size_t>(PcKey::Digit2)].ctrl = 0x0300;
  t[static_cast<size_t>(PcKey::Digit6)].ctrl = 0x071E;
  set(PcKey::Minus, {0x0C2D, 0x0C5F, 0x0C1F, 0x8200});
  set(PcKey::Equals, {0x0D3D, 0x0D2B, 0, 0x8300});
  set(PcKey::Backspace, {0x0E08, 0x0E08, 0x0E7F, 0x0E00});
  set(PcKey::Tab, {0x0F09, 0x0F00, 0x9400, 0xA500});
  // Letters, in keyboard order with their scan codes.
  struct Letter {
    PcKey key;
    uint8_t scan;
    char ch;
  };
  const Letter letters[] = {
      {PcKey::Q, 0x10, 'q'}, {PcKey::W, 0x11, 'w'}, {PcKey::E, 0x12, 'e'}, {PcKey::R, 0x13, 'r'}, {PcKey::T, 0x14, 't'},
      {PcKey::Y, 0x15, 'y'}, {PcKey::U, 0x16, 'u'}, {PcKey::I, 0x17, 'i'}, {PcKey::O, 0x18, 'o'}, {PcKey::P, 0x19, 'p'},
      {PcKey::A, 0x1E, 'a'}, {PcKey::S, 0x1F, 's'}, {PcKey::D, 0x20, 'd'}, {PcKey::F, 0x21, 'f'}, {PcKey::G, 0x22, 'g'},
      {PcKey::H, 0x23, 'h'}, {PcKey::J, 0x24, 'j'}, {PcKey::K, 0x25, 'k'}, {PcKey::L, 0x26, 'l'}, {PcKey::Z, 0x2C, 'z'},
      {PcKey::X, 0x2D, 'x'}, {PcKey::C, 0x2E, 'c'}, {PcKey::V, 0x2F, 'v'}, {PcKey::B, 0x30, 'b'}, {PcKey::N, 0x31, 'n'},
      {PcKey::M, 0x32, 'm'},
  };
  // Capitals lie 32 below small letters in ASCII, and Ctrl gives the letter's place in the
  // alphabet: C is 3, so Ctrl+C is 2E03h.
  for (const Letter& l : letters) {
    set(l.key, CharKey(l.scan, static_cast<uint8_t>(l.ch), static_cast<uint8_t>(l.ch - 32),
                       static_cast<uint16_t>(l.ch - 'a' + 1)));
  }
  set(PcKey::LeftBracket, CharKey(0x1A, '[', '{', 0x1B));
  set(PcKey::RightBracket, CharKey(0x1B, ']', '}', 0x1D));
  set(PcKey::Enter, {0x1C0D, 0x1C0D, 0x1C0A, 0x1C00});
  set(PcKey::Semicolon, CharKey(0x27, ';', ':', 0));
  set(PcKey::Quote, CharKey(0x28, '\'', '"', 0));
  set(PcKey::Backquote, CharKey(0x29, '`', '~', 0));
  set(PcKey::Backslash, CharKey(0x2B, '\\', '|', 0x1C));
  set(PcKey::Comma, CharKey(0x33, ',', '<', 0));
  set(PcKey::Period, CharKey(0x34, '.', '>', 0));
  set(PcKey::Slash, CharKey(0x35, '/', '?', 0));
  set(PcKey::Space, {0x3920, 0x3920, 0x3920, 0x3920});
  // F1 to F10 have consecutive scan codes in each state, so F10 gets 44h, 5Dh, 67h and 71h. F11
  // and F12 lie outside these runs and are set by hand.
  for (int i = 0; i < 10; ++i) {
    t[static_cast<size_t>(PcKey::F1) + i] = FnKey(static_cast<uint8_t>(0x3B + i), static_cast<uint8_t>(0x54 + i),
                                                  static_cast<uint8_t>(0x5E + i), static_cast<uint8_t>(0x68 + i));
  }
  set(PcKey::F11, FnKey(0x85, 0x87, 0x89, 0x8B));
  set(PcKey::F12, FnKey(0x86, 0x88, 0x8A, 0x8C));
  set(PcKey::Home, ExtKey(0x47, 0x77, 0x97));
  set(PcKey::Up, ExtKey(0x48, 0x8D, 0x98));
  set(PcKey::PageUp, ExtKey(0x49, 0x84, 0x99));
  set(PcKey::Left, ExtKey(0x4B, 0x73, 0x9B));
  set(PcKey::Right, ExtKey(0x4D, 0x74, 0x9D));
  set(PcKey::End, ExtKey(0x4F, 0x75, 0x9F));
  set(PcKey::Down, ExtKey(0x50, 0x91, 0xA0));
  set(PcKey::PageDown, ExtKey(0x51, 0x76, 0xA1));
  set(PcKey::Insert, ExtKey(0x52, 0x92, 0xA2));
  set(PcKey::Delete, ExtKey(0x53, 0x93, 0xA3));
  // The keypad's digits: the plain word is the digit (Num Lock), the shifted one the
  // cursor key; Alt is the Alt+number entry, which gives no word of its own.
  struct Pad {
    PcKey key;
    uint8_t scan;
    char digit;
    uint8_t ctrl_scan;
  };
  // clang-format off
  const Pad pads[] = {
      {PcKey::Keypad7, 0x47, '7', 0x77}, {PcKey::Keypad8, 0x48, '8', 0x8D}, {PcKey::Keypad9, 0x49, '9', 0x84},
      {PcKey::Keypad4, 0x4B, '4', 0x73}, {PcKey::Keypad5, 0x4C, '5', 0x8F}, {PcKey::Keypad6, 0x4D, '6', 0x74},
      {PcKey::Keypad1, 0x4F, '1', 0x75}, {PcKey::Keypad2, 0x50, '2', 0x91}, {PcKey::Keypad3, 0x51, '3', 0x76},
      {PcKey::Keypad0, 0x52, '0', 0x92}, {PcKey::KeypadPeriod, 0x53, '.', 0x93},
  };
  // clang-format on
  for (const Pad& p : pads) {
    set(p.key, {static_cast<uint16_t>(p.scan << 8 | static_cast<uint8_t>(p.digit)), static_cast<uint16_t>(p.scan << 8),
                static_cast<uint16_t>(p.ctrl_scan << 8), 0});
  }
  set(PcKey::KeypadStar, {0x372A, 0x372A, 0x9600, 0x3700});
  set(PcKey::KeypadMinus, {0x4A2D, 0x4A2D, 0x8E00, 0x4A00});
  set(PcKey::KeypadPlus, {0x4E2B, 0x4E2B, 0x9000, 0x4E00});
  set(PcKey::KeypadSlash, {0xE02F, 0xE02F, 0x9500, 0xA400});
  set(PcKey::KeypadEnter, {0xE00D, 0xE00D, 0xE00A, 0xA600});
  return t;
}

const std::array<KeyWords, kKeys> kTable = BuildTable();

// Names each letter because brackets, Enter and punctuation stand between them in PcKey, so a
// range would let Caps Lock act on those too.
bool IsLetter(PcKey key) {
  // clang-format off
  switch (key) {
    case PcKey::Q: case PcKey::W: case PcKey::E: case PcKey::R: case PcKey::T: case PcKey::Y: case PcKey::U:
    case PcKey::I: case PcKey::O: case PcKey::P: case PcKey::A: case PcKey::S: case PcKey::D: case PcKey::F:
    case PcKey::G: case PcKey::H: case PcKey::J: case PcKey::K: case PcKey::L: case PcKey::Z: case PcKey::X:
    case PcKey::C: case PcKey::V: case PcKey::B: case PcKey::N: case PcKey::M:
      return true;
    default:
      return false;
  }
  // clang-format on
}

// Needs Keypad0 to Keypad9 to stay together in PcKey. The keypad's operators and Enter are left
// out, as Num Lock does not change them.
bool IsKeypadDigit(PcKey key) { return (key >= PcKey::Keypad0 && key <= PcKey::Keypad9) || key == PcKey::KeypadPeriod; }

}  // namespace

// Picks one column of the key's row by the modifiers. Keypad 7 with Num Lock off counts as shifted
// and gives 4700h, the same word as Home; holding Shift as well swaps it back to 4737h, the digit.
std::optional<uint16_t> BiosWord(PcKey key, KeyMods mods) {
  // Keeps the table index in range, since any number can be cast to a PcKey.
  if (key == PcKey::None || key >= PcKey::Count) return std::nullopt;
  const KeyWords& w = kTable[static_cast<size_t>(key)];
  uint16_t word = 0;
  // Alt decides even when its word is 0: with Ctrl held too, an Alt combination without a word
  // gives nothing rather than the Ctrl word.
  if (mods.alt) {
    word = w.alt;
  } else if (mods.ctrl) {
    word = w.ctrl;
  } else {
    bool shifted = mods.shift;
    // Inverts instead of setting, so Shift with Caps Lock on types a small letter again.
    if (IsLetter(key) && mods.caps_lock) shifted = !shifted;
    // For the keypad's digit keys the plain word is the digit: Num Lock off swaps.
    if (IsKeypadDigit(key) && !mods.num_lock) shifted = !shifted;
    word = shifted ? w.shift : w.normal;
  }
  if (word == 0) return std::nullopt;
  return word;
}

// Searches the table backwards, from character to key. '!' is not the plain character of Digit1
// but its shifted one, so the result is Digit1 with `shift` set.
PcKey KeyForChar(uint8_t ch, bool& shift) {
  shift = false;
  // Needed for more than speed: without it 27 would find Esc, 13 Enter, and 0 the shifted Tab,
  // whose character is 0.
  if (ch < 0x20 || ch > 0x7E) return PcKey::None;
  // Main-block keys only: the keypad's words come from its own keys.
  for (size_t i = static_cast<size_t>(PcKey::Esc); i <= static_cast<size_t>(PcKey::Space); ++i) {
    const KeyWords& w = kTable[i];
    // Plain comes before shifted, so a space, which is the same in both, is reported without
    // Shift.
    if ((w.normal & 0xFF) == ch) return static_cast<PcKey>(i);
    if ((w.shift & 0xFF) == ch) {
      shift = true;
      return static_cast<PcKey>(i);
    }
  }
  return PcKey::None;
}

PcKey FunctionKey(int n) {
  // The sum below relies on F1 to F12 being consecutive in PcKey: 12 gives F1 + 11.
  if (n < 1 || n > 12) return PcKey::None;
  return static_cast<PcKey>(static_cast<int>(PcKey::F1) + n - 1);
}

}  // namespace qdv
