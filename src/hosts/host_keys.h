// The hosts' own keys, the same in every host, which never reach the program:
//   Alt+Enter        fullscreen on and off
//   Ctrl+F1          study panel shown or hidden
//   Ctrl+F2          pause and resume the program
//   Ctrl+F3          one more library call while paused
//   Ctrl+F4          run on to the next key wait
//   Ctrl+F5          screenshot of the emulated screen
//   Ctrl+F11 / F12   slower / faster
// A host turns its key event into a BIOS word first (pc_keys.h); HostActionFor then tells
// whether the word is one of these. Ctrl+Break and Ctrl+C are not host keys: they are the
// program's Ctrl-Break.
#pragma once

#include <cstdint>

namespace qdv {

enum class HostAction : uint8_t {
  None,  // a key for the program
  ToggleFullscreen,
  StudyPanel,
  StudyPause,
  StudyStep,
  StudyRunToKeyWait,
  Screenshot,
  Slower,
  Faster,
};

HostAction HostActionFor(uint16_t bios_word);

}  // namespace qdv
