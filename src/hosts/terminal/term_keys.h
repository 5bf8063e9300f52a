// Keys typed in a terminal in raw mode: bytes in, BIOS key words out.
//
// Understands what xterm-like terminals send: plain characters (UTF-8, mapped to code
// page 437), control characters (Ctrl+letter, Enter, Tab, Backspace as ^H or DEL), Esc
// sequences for the cursor and editing keys and F1-F12 in their CSI and SS3 forms with
// the xterm modifier parameter (2 Shift, 3 Alt, 5 Ctrl, ...), the Linux console's F1-F5,
// and Esc before a key as Alt. Byte 3 (Ctrl+C) is Ctrl-Break.
//
// An Esc may start a sequence, so it is held until more bytes come or the host calls
// Timeout() (about 30 ms without input): then it is the Esc key. Unknown or overlong
// sequences are dropped whole. The terminal's status reports are counted, not keys. The
// decoder is a pure state machine: no I/O, no clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qdv {

struct TermKey {
  bool is_break = false;  // Ctrl-Break (word unused)
  uint16_t word = 0;
  bool shift = false;  // Shift held where the word does not say so (Shift+Up, Shift+Ctrl+F3)
  bool operator==(const TermKey&) const = default;
};

class TermKeyDecoder {
 public:
  static constexpr size_t kMaxSequence = 32;

  // Decodes `n` bytes, appending the keys they complete to `out`.
  void Feed(const uint8_t* data, size_t n, std::vector<TermKey>& out);
  // No input came for a while: a held Esc becomes the Esc key; a cut sequence is dropped
  // (Esc with '[' or 'O' alone is Alt with that key).
  void Timeout(std::vector<TermKey>& out);
  // True while bytes are held (the host then calls Timeout when input pauses).
  bool Pending() const { return !held_.empty(); }
  // The terminal's status reports ("CSI 0 n", the reply to "CSI 5 n") decoded since the
  // last call; they are no keys.
  int TakeStatusReports() { return std::exchange(status_reports_, 0); }

 private:
  enum class Parse { Done, NeedMore };
  Parse ParseHeld(std::vector<TermKey>& out);
  void PlainByte(uint8_t b, bool alt, std::vector<TermKey>& out);

  std::string held_;  // an unfinished Esc sequence or UTF-8 character
  int status_reports_ = 0;
};

}  // namespace qdv
