#include "hosts/host_keys.h"

namespace qdv {

HostAction HostActionFor(uint16_t bios_word) {
  for (const HostKey& key : kHostKeys)
    if (key.bios_word == bios_word) return key.action;
  return HostAction::None;
}

}  // namespace qdv
