/*
 * Sorts a key event in a fixed order: the break flag wins, a key without a BIOS word yields
 * nothing, then the host table is searched, and the rest goes to the program.
 */
#include "hosts/host_keys.h"

namespace qdv {

HostAction HostActionFor(uint16_t bios_word) {
  for (const HostKey& key : kHostKeys)
    if (key.bios_word == bios_word) return key.action;
  return HostAction::None;
}

KeyEvent KeyEventFor(PcKey key, const KeyMods& mods, bool break_key) {
  if (break_key) return {KeyAction::Break, 0, HostAction::None};
  const auto word = BiosWord(key, mods);
  if (!word) return {};
  if (const HostAction host = HostActionFor(*word); host != HostAction::None) return {KeyAction::Host, 0, host};
  return {KeyAction::Key, *word, HostAction::None};
}

}  // namespace qdv
