// Program-wide variables. Start-up (src/driver) writes them once; the frame and the
// screens read them.
#pragma once

#include <cstdint>

namespace qdv {

extern int16_t SelectedMode;  // the mode key minus 48: 0 or 1 while graphics runs
extern uint16_t ScreenMaxX;   // GetMaxX after start-up
extern uint16_t ScreenMaxY;   // GetMaxY after start-up
extern int16_t TopColor;      // GetMaxColor after start-up

}  // namespace qdv
