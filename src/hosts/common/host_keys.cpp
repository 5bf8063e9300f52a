/*
 * Sorts a key press into a break, a host action or a BIOS word for the program, and lays out help
 * rows. KeyEventFor settles the break first, then looks up the word through HostActionFor. Both
 * the lookup and the host names rest on Takes.
 */
#include "hosts/common/host_keys.h"

#include <utility>

namespace qdv {

std::string KeyHostNames(const HostKey& key) {
  std::string names;
  for (const auto& [host, name] : {std::pair{KeyHost::Window, "window"}, std::pair{KeyHost::Terminal, "terminal"},
                                   std::pair{KeyHost::Page, "page"}})
    if (Takes(key, host)) names += (names.empty() ? "" : ", ") + std::string(name);
  return names;
}

std::string HelpColumns(const std::string& key, const std::string& hosts, const std::string& what) {
  constexpr size_t kHostsAt = 13, kWhatAt = 37;
  std::string line = "  " + key;
  // A key too long for its column has the line to itself; the rest follows below it.
  if (line.size() >= kHostsAt) line += "\n" + std::string(kHostsAt, ' ');
  // Columns count from the last line's start: "  Shift+Ctrl+F3" is 15 characters, so its hosts
  // begin at column 13 below.
  const size_t start = line.rfind('\n') == std::string::npos ? 0 : line.rfind('\n') + 1;
  line.resize(start + kHostsAt, ' ');
  line += hosts;
  line.resize(start + kWhatAt, ' ');
  return line + what + "\n";
}

std::string HelpKeyRow(const HostKey& key) { return HelpColumns(key.name, KeyHostNames(key), key.what); }

HostAction HostActionFor(uint16_t bios_word, KeyHost host, bool held, bool shift) {
  // Shift tries the shift rows first, then the plain ones: 0x6000 gives StudyBack, but 0x6200
  // falls through to Screenshot.
  for (const bool with_shift : {true, false}) {
    if (with_shift && !shift) continue;
    for (const HostKey& key : kHostKeys)
      if (key.bios_word == bios_word && Takes(key, host) && (held || !key.held) && key.shift == with_shift)
        return key.action;
  }
  return HostAction::None;
}

KeyEvent KeyEventFor(PcKey key, const KeyMods& mods, bool break_key, KeyHost host, bool held) {
  if (break_key) return {KeyAction::Break, 0, HostAction::None};
  const auto word = BiosWord(key, mods);
  if (!word) return {};
  if (const HostAction action = HostActionFor(*word, host, held, mods.shift); action != HostAction::None)
    return {KeyAction::Host, 0, action};
  return {KeyAction::Key, *word, HostAction::None};
}

}  // namespace qdv
