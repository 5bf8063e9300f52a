#include "hosts/host_keys.h"

namespace qdv {

HostAction HostActionFor(uint16_t bios_word) {
  switch (bios_word) {
    case 0x1C00: return HostAction::ToggleFullscreen;  // Alt+Enter
    case 0xA600: return HostAction::ToggleFullscreen;  // Alt+keypad Enter
    case 0x5E00: return HostAction::StudyPanel;         // Ctrl+F1
    case 0x5F00: return HostAction::StudyPause;         // Ctrl+F2
    case 0x6000: return HostAction::StudyStep;          // Ctrl+F3
    case 0x6100: return HostAction::StudyRunToKeyWait;  // Ctrl+F4
    case 0x6200: return HostAction::Screenshot;         // Ctrl+F5
    case 0x8900: return HostAction::Slower;             // Ctrl+F11
    case 0x8A00: return HostAction::Faster;             // Ctrl+F12
    default: return HostAction::None;
  }
}

}  // namespace qdv
