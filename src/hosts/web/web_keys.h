// The page's key events to what the host does with them: a BIOS key word for the program,
// Ctrl-Break, or one of the hosts' own keys (hosts/common/host_keys.h), by the same table as the
// window's.
//
// Keys are taken by their position (KeyboardEvent.code, "KeyA", "Digit1", "Numpad5",
// "ArrowUp", ...), as the PC's own keyboard reports them, and translated with the US
// layout of the keyboard BIOS. Ctrl+Pause (the Break key; "Cancel" on some systems) and
// Ctrl+C are Ctrl-Break.
#pragma once

#include <string_view>

#include "hosts/common/host_keys.h"
#include "hosts/common/pc_keys.h"

namespace qdv {

// The PC key at the position of a KeyboardEvent.code; PcKey::None for others.
PcKey PcKeyForCode(std::string_view code);

KeyEvent TranslateWebKey(std::string_view code, const KeyMods& mods);

}  // namespace qdv
