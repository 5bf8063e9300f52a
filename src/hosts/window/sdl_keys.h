// SDL key events to what the window does with them: a BIOS key word for the program,
// Ctrl-Break, or one of the window's own keys (host_keys.h), which never reach the program.
//
// Keys are taken by their position (SDL scancodes), as the PC's own keyboard reports
// them, and translated with the US layout of the keyboard BIOS.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "hosts/common/host_keys.h"

namespace qdv {

using WindowKeyAction = KeyAction;
using WindowKey = KeyEvent;

WindowKey TranslateSdlKey(SDL_Scancode scancode, uint16_t mod);

}  // namespace qdv
