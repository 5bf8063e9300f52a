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
// program's Ctrl-Break. kHostKeys is the one table (the help text lists it too);
// KeyEventFor does all of this for a host's key event.
#pragma once

#include <cstdint>

#include "hosts/pc_keys.h"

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

struct HostKey {
  uint16_t bios_word;
  HostAction action;
  const char* name;  // as a user presses it; empty for a second word of the same key
  const char* what;  // what it does, for the help text
  bool terminal;     // the terminal host has it too (the window has every one)
};

inline constexpr HostKey kHostKeys[] = {
    {0x1C00, HostAction::ToggleFullscreen, "Alt+Enter", "fullscreen on and off", false},
    {0xA600, HostAction::ToggleFullscreen, "", "", false},  // Alt+keypad Enter
    {0x5E00, HostAction::StudyPanel, "Ctrl+F1", "study panel shown or hidden", false},
    {0x5F00, HostAction::StudyPause, "Ctrl+F2", "pause and resume the program", true},
    {0x6000, HostAction::StudyStep, "Ctrl+F3", "one more library call while paused", true},
    {0x6100, HostAction::StudyRunToKeyWait, "Ctrl+F4", "run on to the next key wait", true},
    {0x6200, HostAction::Screenshot, "Ctrl+F5", "screenshot of the emulated screen (a PNG file)", true},
    {0x8900, HostAction::Slower, "Ctrl+F11", "slower (down to 25 %)", true},
    {0x8A00, HostAction::Faster, "Ctrl+F12", "faster (up to 1600 %, then unlimited)", true},
};

HostAction HostActionFor(uint16_t bios_word);

// What a host does with one key event.
enum class KeyAction : uint8_t { None, Key, Break, Host };

struct KeyEvent {
  KeyAction action = KeyAction::None;
  uint16_t word = 0;                   // for Key
  HostAction host = HostAction::None;  // for Host
};

// A PC key pressed with `mods`: Ctrl-Break when `break_key` (the host's Ctrl+C or
// Ctrl+Break), else a host key, the BIOS word for the program, or nothing.
KeyEvent KeyEventFor(PcKey key, const KeyMods& mods, bool break_key);

}  // namespace qdv
