// The console: output at the cursor (into the text cells, or through the BIOS teletype),
// line input with editing, KeyPressed/ReadKey over the keyboard buffer, Ctrl-Break.
//
// Conventions: both output paths treat CR, LF and BS as controls, wrap at the line end and
// scroll at the bottom. The sink sees the bytes of each call, with every CR LF pair
// reduced to "\n".
#include "machine/console.h"

#include "machine/bios.h"
#include "machine/keyboard.h"
#include "machine/runtime.h"
#include "machine/video.h"

namespace qdv {
namespace {

constexpr uint8_t kEnter = 13, kBackspace = 8, kEsc = 27, kDel = 127;

// An extended key: character 0, or E0h from the cursor block of an enhanced keyboard.
bool IsExtended(uint16_t word) {
  const uint8_t ch = static_cast<uint8_t>(word);
  return ch == 0 || (ch == 0xE0 && (word >> 8) != 0);
}

}  // namespace

void Console::ClearTextScreen() { bios_.ClearText(); }

void Console::WriteText(std::string_view text) {
  CheckBreak();
  Emit(text);
}

void Console::WriteLine(std::string_view text) {
  CheckBreak();
  Emit(text);
  NewLine();
}

void Console::WriteMessage(std::string_view text) { Emit(text); }

void Console::Emit(std::string_view text) {
  std::string for_sink;
  for_sink.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t ch = static_cast<uint8_t>(text[i]);
    Put(ch);
    if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    for_sink.push_back(static_cast<char>(ch));
  }
  if (sink_ && !for_sink.empty()) sink_(for_sink);
}

void Console::Put(uint8_t ch) {
  if (direct_screen_writes) PutDirect(ch);
  else bios_.Teletype(ch, kTextAttribute);
}

void Console::PutDirect(uint8_t ch) {
  TeletypeStep(
      video_, ch, Video::kTextCols, Video::kTextRows,
      [&](int row, int col) { video_.SetTextCell(row, col, static_cast<uint16_t>(kTextAttribute << 8 | ch)); },
      [&] { bios_.ScrollTextUp(); });
}

void Console::NewLine() { Emit("\r\n"); }

void Console::CheckBreak() {
  if (!keyboard_.BreakPending()) return;
  keyboard_.Flush();
  keyboard_.ClearBreak();
  pending_scan_ = -1;
  Emit("^C\r\n");
  runtime_.Terminate(255);
}

uint16_t Console::NextWord() {
  const uint16_t word = keyboard_.Take();
  CheckBreak();
  return word;
}

bool Console::KeyPressed() {
  if (pending_scan_ >= 0) return true;
  return keyboard_.Pressed();
}

uint8_t Console::ReadKey() {
  CheckBreak();
  if (pending_scan_ >= 0) {
    const uint8_t scan = static_cast<uint8_t>(pending_scan_);
    pending_scan_ = -1;
    return scan;
  }
  const uint16_t word = NextWord();
  if (IsExtended(word)) {
    pending_scan_ = word >> 8;
    return 0;
  }
  return static_cast<uint8_t>(word);
}

void Console::ReadLine(std::string& out) {
  CheckBreak();
  // The second half of an extended key read before is no typed character.
  pending_scan_ = -1;
  out.clear();
  for (;;) {
    const uint16_t word = NextWord();
    if (IsExtended(word)) continue;
    const uint8_t ch = static_cast<uint8_t>(word);
    if (ch == kEnter) {
      NewLine();
      return;
    }
    if (ch == kBackspace || ch == kEsc) {
      const size_t keep = ch == kBackspace && !out.empty() ? out.size() - 1 : 0;
      while (out.size() > keep) {
        out.pop_back();
        Emit("\b \b");
      }
      continue;
    }
    // DEL (127; Ctrl+Backspace sends it) is a control key like those below 32.
    if (ch >= 32 && ch != kDel && out.size() < kMaxLine) {
      out.push_back(static_cast<char>(ch));
      Emit(std::string_view(&out.back(), 1));
    }
  }
}

}  // namespace qdv
