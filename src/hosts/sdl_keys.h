// SDL key events to what the window does with them: a BIOS key word for the program,
// Ctrl-Break, or one of the window's own keys, which never reach the program
// (Alt+Enter fullscreen, Ctrl+F5 screenshot, Ctrl+F11 / Ctrl+F12 slower / faster).
//
// Keys are taken by their position (SDL scancodes), as the PC's own keyboard reports
// them, and translated with the US layout of the keyboard BIOS.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace qdv {

enum class WindowKeyAction : uint8_t { None, Key, Break, ToggleFullscreen, Screenshot, Slower, Faster };

struct WindowKey {
  WindowKeyAction action = WindowKeyAction::None;
  uint16_t word = 0;  // for Key
};

WindowKey TranslateSdlKey(SDL_Scancode scancode, uint16_t mod);

}  // namespace qdv
