// The terminal key decoder: Esc sequences of xterm-like terminals to BIOS key words.
#include "hosts/terminal/term_keys.h"

#include "hosts/common/cp437.h"
#include "hosts/common/pc_keys.h"

namespace qdv {
namespace {

void Emit(std::vector<TermKey>& out, PcKey key, KeyMods mods) {
  const auto word = BiosWord(key, mods);
  if (!word) return;
  KeyMods unshifted = mods;
  unshifted.shift = false;
  out.push_back({false, *word, mods.shift && BiosWord(key, unshifted) == word});
}

// The xterm modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta as Alt).
KeyMods ModsFromParam(int param) {
  KeyMods mods;
  if (param < 2) return mods;
  const int bits = param - 1;
  mods.shift = bits & 1;
  mods.alt = (bits & 2) || (bits & 8);
  mods.ctrl = bits & 4;
  return mods;
}

// The key of a CSI or SS3 final letter (A-D arrows, H/F Home/End, P-S F1-F4, E keypad 5).
PcKey KeyForFinal(char final) {
  switch (final) {
    case 'A': return PcKey::Up;
    case 'B': return PcKey::Down;
    case 'C': return PcKey::Right;
    case 'D': return PcKey::Left;
    case 'H': return PcKey::Home;
    case 'F': return PcKey::End;
    case 'E': return PcKey::Keypad5;
    case 'P': return PcKey::F1;
    case 'Q': return PcKey::F2;
    case 'R': return PcKey::F3;
    case 'S': return PcKey::F4;
    default: return PcKey::None;
  }
}

// The key of "CSI n ~".
PcKey KeyForTilde(int n) {
  // clang-format off
  switch (n) {
    case 1: case 7: return PcKey::Home;
    case 2: return PcKey::Insert;
    case 3: return PcKey::Delete;
    case 4: case 8: return PcKey::End;
    case 5: return PcKey::PageUp;
    case 6: return PcKey::PageDown;
    case 11: case 12: case 13: case 14: case 15: return FunctionKey(n - 10);
    case 17: case 18: case 19: case 20: case 21: return FunctionKey(n - 11);
    case 23: case 24: return FunctionKey(n - 12);
    default: return PcKey::None;
  }
  // clang-format on
}

// SS3 keys of the keypad in application mode ("ESC O p" is keypad 0, ...).
PcKey KeypadForSs3(char c) {
  if (c >= 'p' && c <= 'y') return static_cast<PcKey>(static_cast<int>(PcKey::Keypad0) + (c - 'p'));
  switch (c) {
    case 'n': return PcKey::KeypadPeriod;
    case 'j': return PcKey::KeypadStar;
    case 'm': return PcKey::KeypadMinus;
    case 'k': return PcKey::KeypadPlus;
    case 'o': return PcKey::KeypadSlash;
    case 'M': return PcKey::KeypadEnter;
    default: return PcKey::None;
  }
}

// Splits "n;m" parameters: up to two numbers, missing ones 0 (bounded, never overflows).
void ParseParams(const std::string& s, size_t from, size_t to, int& first, int& second) {
  first = 0;
  second = 0;
  int* cur = &first;
  for (size_t i = from; i < to; ++i) {
    const char c = s[i];
    if (c == ';') {
      if (cur == &first) cur = &second;
      else return;
    } else if (c >= '0' && c <= '9') {
      if (*cur < 10000) *cur = *cur * 10 + (c - '0');
    }
  }
}

// Length of the UTF-8 character that starts with `lead`, or 0 if it cannot start one.
size_t Utf8Length(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

void TermKeyDecoder::PlainByte(uint8_t b, bool alt, std::vector<TermKey>& out) {
  KeyMods mods;
  mods.alt = alt;
  // clang-format off
  switch (b) {
    case 3:
      if (!alt) {
        out.push_back({true, 0});
        return;
      }
      mods.ctrl = true;
      Emit(out, PcKey::C, mods);
      return;
    case '\r': case '\n': Emit(out, PcKey::Enter, mods); return;
    case '\t': Emit(out, PcKey::Tab, mods); return;
    case 8: case 0x7F: Emit(out, PcKey::Backspace, mods); return;
    case 27: Emit(out, PcKey::Esc, mods); return;
    case 0: mods.ctrl = true; Emit(out, PcKey::Digit2, mods); return;
    case 28: mods.ctrl = true; Emit(out, PcKey::Backslash, mods); return;
    case 29: mods.ctrl = true; Emit(out, PcKey::RightBracket, mods); return;
    case 30: mods.ctrl = true; Emit(out, PcKey::Digit6, mods); return;
    case 31: mods.ctrl = true; Emit(out, PcKey::Minus, mods); return;
    default: break;
  }
  // clang-format on
  if (b < 27) {
    // Ctrl+letter: the byte is the letter's place in the alphabet.
    bool unused = false;
    mods.ctrl = true;
    Emit(out, KeyForChar(static_cast<uint8_t>('a' + b - 1), unused), mods);
    return;
  }
  if (b < 0x7F) {
    bool shift = false;
    const PcKey key = KeyForChar(b, shift);
    mods.shift = shift;
    Emit(out, key, mods);
  }
}

TermKeyDecoder::Parse TermKeyDecoder::ParseHeld(std::vector<TermKey>& out) {
  const uint8_t lead = static_cast<uint8_t>(held_[0]);
  if (lead != 27) {
    // A UTF-8 character: typed text beyond ASCII, as its code page 437 code if it has one.
    const size_t len = Utf8Length(lead);
    if (held_.size() < len) return Parse::NeedMore;
    char32_t cp = lead & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
    for (size_t i = 1; i < len; ++i) cp = (cp << 6) | (static_cast<uint8_t>(held_[i]) & 0x3F);
    if (auto ch = UnicodeToCp437(cp); ch && *ch >= 0x80) out.push_back({false, *ch});
    held_.clear();
    return Parse::Done;
  }
  if (held_.size() < 2) return Parse::NeedMore;
  const char kind = held_[1];
  if (kind == '[') {
    if (held_.size() < 3) return Parse::NeedMore;
    if (held_[2] == '[') {
      // The Linux console's F1-F5: ESC [ [ A .. E.
      if (held_.size() < 4) return Parse::NeedMore;
      const char c = held_[3];
      if (c >= 'A' && c <= 'E') Emit(out, FunctionKey(c - 'A' + 1), {});
      held_.clear();
      return Parse::Done;
    }
    // CSI: parameter bytes 30h-3Fh, intermediates 20h-2Fh, then the final byte.
    size_t i = 2;
    while (i < held_.size() && static_cast<uint8_t>(held_[i]) >= 0x20 && static_cast<uint8_t>(held_[i]) <= 0x3F) ++i;
    if (i == held_.size()) return Parse::NeedMore;
    const char final = held_[i];
    const bool private_params = held_[2] == '<' || held_[2] == '>' || held_[2] == '?' || held_[2] == '=';
    int first = 0, second = 0;
    ParseParams(held_, 2, i, first, second);
    if (!private_params) {
      if (final == '~') {
        Emit(out, KeyForTilde(first), ModsFromParam(second));
      } else if (final == 'n') {
        if (first == 0) ++status_reports_;
      } else if (final == 'Z') {
        KeyMods mods;
        mods.shift = true;
        Emit(out, PcKey::Tab, mods);
      } else {
        // "CSI 1 ; m A": the number before the modifier is 1 (or absent).
        PcKey key = KeyForFinal(final);
        KeyMods mods = ModsFromParam(second);
        if (key == PcKey::Keypad5) mods.num_lock = false;
        Emit(out, key, mods);
      }
    }
    held_.clear();
    return Parse::Done;
  }
  if (kind == 'O') {
    // SS3: an optional modifier digit, then the final letter.
    size_t i = 2;
    while (i < held_.size() && held_[i] >= '0' && held_[i] <= '9') ++i;
    if (i == held_.size()) return Parse::NeedMore;
    int mod = 0;
    for (size_t k = 2; k < i && k < 6; ++k) mod = mod * 10 + (held_[k] - '0');
    const char final = held_[i];
    PcKey key = KeypadForSs3(final);
    KeyMods mods = ModsFromParam(mod);
    if (key != PcKey::None) {
      mods.num_lock = true;
    } else {
      key = KeyForFinal(final);
    }
    Emit(out, key, mods);
    held_.clear();
    return Parse::Done;
  }
  if (kind == 27) {
    // Esc twice: the first is the Esc key, the second starts anew.
    Emit(out, PcKey::Esc, {});
    held_.erase(0, 1);
    return Parse::Done;
  }
  const uint8_t b = static_cast<uint8_t>(kind);
  held_.clear();
  if (b < 0x80) {
    PlainByte(b, true, out);  // Esc before a key: Alt with that key
  } else {
    // Esc then a UTF-8 character: the Esc key, then the character.
    Emit(out, PcKey::Esc, {});
    if (Utf8Length(b) > 0) held_.push_back(static_cast<char>(b));
  }
  return Parse::Done;
}

void TermKeyDecoder::Feed(const uint8_t* data, size_t n, std::vector<TermKey>& out) {
  for (size_t i = 0; i < n; ++i) {
    const uint8_t b = data[i];
    if (held_.empty()) {
      if (b == 27 || Utf8Length(b) > 0) {
        held_.push_back(static_cast<char>(b));
      } else if (b < 0x80) {
        PlainByte(b, false, out);
      }
      // Stray continuation bytes and bytes that start no character are dropped.
      continue;
    }
    if (static_cast<uint8_t>(held_[0]) != 27 && (b & 0xC0) != 0x80) {
      // A UTF-8 character cut short: drop it and take this byte afresh.
      held_.clear();
      --i;
      continue;
    }
    held_.push_back(static_cast<char>(b));
    while (!held_.empty() && ParseHeld(out) == Parse::Done) {
    }
    if (held_.size() > kMaxSequence) held_.clear();
  }
}

void TermKeyDecoder::Timeout(std::vector<TermKey>& out) {
  if (held_.empty()) return;
  if (held_ == "\x1b") {
    Emit(out, PcKey::Esc, {});
  } else if (held_ == "\x1b[" || held_ == "\x1bO") {
    PlainByte(static_cast<uint8_t>(held_[1]), true, out);
  }
  held_.clear();
}

}  // namespace qdv
