// The console and keyboard services: text output at the cursor (straight into text video
// memory, or through the video BIOS, which works in any mode), line input with editing,
// KeyPressed and ReadKey with extended keys, and Ctrl-Break.
//
// Ctrl-Break is handled at the next key read or console output: the waiting keys are
// discarded, "^C" and a line end are written, and the program ends with exit code 255.
// Every byte written is also passed to the sink, if one is set (hosts echo or print it;
// a line end reaches the sink as "\n").
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qdv {

class Video;
class VideoBios;
class Keyboard;
class Runtime;

class Console {
 public:
  static constexpr size_t kMaxLine = 126;
  static constexpr uint8_t kTextAttribute = 0x07;  // light grey on black

  Console(Video& video, VideoBios& bios, Keyboard& keyboard, Runtime& runtime)
      : video_(video), bios_(bios), keyboard_(keyboard), runtime_(runtime) {}

  void ClearTextScreen();
  void WriteText(std::string_view text);
  void WriteLine(std::string_view text = {});
  // One typed line, echoed: Backspace deletes, Esc clears the line, Enter ends it; at most
  // 126 characters are taken, further ones and other control keys (codes below 32, and
  // DEL, 127) or extended keys are ignored.
  void ReadLine(std::string& out);
  bool KeyPressed();
  // The next character, waiting if needed, not echoed. An extended key gives 0 first and
  // its scan code on the next call.
  uint8_t ReadKey();
  // The scan code of an extended key whose 0 ReadKey gave waits for the next ReadKey.
  bool ScanPending() const { return pending_scan_ >= 0; }

  bool direct_screen_writes = true;

  void SetSink(std::function<void(std::string_view)> sink) { sink_ = std::move(sink); }

  // Writes a message after the program's handlers have run (no Ctrl-Break check).
  void WriteMessage(std::string_view text);

 private:
  void CheckBreak();
  void Emit(std::string_view text);
  void Put(uint8_t ch);
  void PutDirect(uint8_t ch);
  void NewLine();
  uint16_t NextWord();

  Video& video_;
  VideoBios& bios_;
  Keyboard& keyboard_;
  Runtime& runtime_;
  std::function<void(std::string_view)> sink_;
  int pending_scan_ = -1;  // second byte of an extended key, or -1
};

}  // namespace qdv
