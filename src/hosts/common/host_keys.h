// The hosts' own keys: one row per key and the hosts that take it. A key a host takes does
// what the row says there and never reaches the program; a host that does not take a key
// passes it on as the PC's key, as a PC would (Alt+Enter in the terminal reaches the
// program as the BIOS word 0x1C00). The stream host takes none: its keys are bytes.
// A host turns its key event into a BIOS word first (pc_keys.h); HostActionFor then tells
// whether that host takes the word. Ctrl+Break and Ctrl+C are not host keys: they are the
// program's Ctrl-Break. kHostKeys is the one table: the hosts, --help and the README's key
// table (a test compares them) read it; KeyEventFor does all of this for a host's key event.
// A row marked `held` is a host key only while study mode holds the program (the
// terminal's arrow keys move its pixel cursor then); else the key is the program's.
// A row marked `shift` is taken only with Shift held too (the BIOS word of Shift+Ctrl+F3 is
// Ctrl+F3's: Ctrl wins), and then before the row of the same word without it.
// A new host key is one more row.
#pragma once

#include <cstdint>
#include <string>

#include "hosts/common/pc_keys.h"

namespace qdv {

enum class HostAction : uint8_t {
  None,  // a key for the program
  ToggleFullscreen,
  StudyPanel,
  StudyPause,
  StudyStep,
  StudyRunToKeyWait,
  StudyPoint,            // an arrow key: moves the pixel cursor over the held picture
  StudyBack,             // back one library call
  StudyBackToPageStart,  // back to the first call of the page
  Screenshot,
  ReadableText,
  Slower,
  Faster,
};

// The hosts that have host keys, as bits of HostKey::hosts.
enum class KeyHost : uint8_t { Window = 1, Terminal = 2, Page = 4 };

inline constexpr uint8_t kAllKeyHosts = 1 | 2 | 4;
inline constexpr uint8_t kWindowAndPage = 1 | 4;
inline constexpr uint8_t kTerminal = 2;

struct HostKey {
  uint16_t bios_word;
  HostAction action;
  const char* name;    // as a user presses it; empty for a second word of the same key
  const char* what;    // what it does, for the help text and the README
  uint8_t hosts;       // KeyHost bits: the hosts that take the key
  bool held = false;   // taken only while study mode holds the program, else the program's
  bool shift = false;  // with Shift held too (see above)
};

inline constexpr HostKey kHostKeys[] = {
    {0x1C00, HostAction::ToggleFullscreen, "Alt+Enter", "fullscreen on and off", kWindowAndPage},
    {0xA600, HostAction::ToggleFullscreen, "", "", kWindowAndPage},  // Alt+keypad Enter
    {0x5E00, HostAction::StudyPanel, "Ctrl+F1", "study panel shown or hidden", kAllKeyHosts},
    {0x5F00, HostAction::StudyPause, "Ctrl+F2", "pause and resume the program", kAllKeyHosts},
    {0x6000, HostAction::StudyStep, "Ctrl+F3", "one more library call while paused", kAllKeyHosts},
    {0x6100, HostAction::StudyRunToKeyWait, "Ctrl+F4", "run on to the next key wait", kAllKeyHosts},
    {0x6000, HostAction::StudyBack, "Shift+Ctrl+F3", "back one library call (a replay of the run)", kAllKeyHosts, false,
     true},
    {0x6100, HostAction::StudyBackToPageStart, "Shift+Ctrl+F4", "back to the first call of the page", kAllKeyHosts,
     false, true},
    {0x6200, HostAction::Screenshot, "Ctrl+F5", "screenshot of the emulated screen (a PNG file)", kAllKeyHosts},
    {0x6300, HostAction::ReadableText, "Ctrl+F6", "text in the default font as characters, or as pixels",
     static_cast<uint8_t>(KeyHost::Terminal)},
    {0x8900, HostAction::Slower, "Ctrl+F11", "slower (down to 25 %)", kAllKeyHosts},
    {0x8A00, HostAction::Faster, "Ctrl+F12", "faster (up to 1600 %, then unlimited)", kAllKeyHosts},
    {0x4800, HostAction::StudyPoint, "Arrow keys", "while held: the pixel cursor (Shift: 8 pixels)", kTerminal, true},
    {0x5000, HostAction::StudyPoint, "", "", kTerminal, true},
    {0x4B00, HostAction::StudyPoint, "", "", kTerminal, true},
    {0x4D00, HostAction::StudyPoint, "", "", kTerminal, true},
};

constexpr bool Takes(const HostKey& key, KeyHost host) { return (key.hosts & static_cast<uint8_t>(host)) != 0; }

// The hosts that take the key, as the help text names them: "window, terminal, page".
std::string KeyHostNames(const HostKey& key);

// A line of --help's host key list: the key, the hosts that take it, what it does.
std::string HelpColumns(const std::string& key, const std::string& hosts, const std::string& what);
std::string HelpKeyRow(const HostKey& key);

// What `host` does with the BIOS word: a host action, or None when the word is the program's
// (`held`: study mode holds the program; `shift`: typed with Shift).
HostAction HostActionFor(uint16_t bios_word, KeyHost host, bool held = false, bool shift = false);

// What a host does with one key event.
enum class KeyAction : uint8_t { None, Key, Break, Host };

struct KeyEvent {
  KeyAction action = KeyAction::None;
  uint16_t word = 0;                   // for Key
  HostAction host = HostAction::None;  // for Host
};

// A PC key pressed with `mods` in `host`: Ctrl-Break when `break_key` (the host's Ctrl+C or
// Ctrl+Break), else a host key of that host, the BIOS word for the program, or nothing.
KeyEvent KeyEventFor(PcKey key, const KeyMods& mods, bool break_key, KeyHost host, bool held = false);

}  // namespace qdv
