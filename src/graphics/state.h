// The graphics library's state, shared by its modules.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/types.h"

namespace qdv {

// One mode of a driver, as its driver file describes it.
struct ModeInfo {
  std::string name;
  uint16_t width = 0, height = 0, colors = 0;
  uint16_t xasp = 10000, yasp = 10000;
};

struct RegisteredDriver {
  std::string name;  // upper case, as registered
  DetectProc detect = nullptr;
};

struct GraphState {
  // Start and mode.
  bool active = false;       // InitGraph succeeded and CloseGraph has not been called
  bool in_graphics = false;  // false in text mode after RestoreCrtMode
  int16_t driver = 0;        // number of the running driver
  int16_t mode = 0;
  std::string driver_name;  // registered name of the running driver
  std::vector<ModeInfo> modes;
  std::string driver_dir;                      // directory where the driver file was found
  std::string driver_file_name;                // last driver file looked for ("PLANE256.QDV")
  std::string font_file_name;                  // last font file looked for ("TRIPLEX.QFN")
  std::vector<RegisteredDriver> user_drivers;  // driver number = 11 + index
  int16_t result = 0;

  // Drawing state.
  ViewPortInfo view;
  int16_t cp_x = 0, cp_y = 0;  // current position, viewport-relative
  uint8_t color = 15;          // kept as one byte
  uint8_t bk_color = 0;
  LineStyleInfo line;
  FillStyleInfo fill;
  FillPatternType user_pattern{};
  uint8_t write_mode = 0;  // 0 copy, 1 exclusive-or
  uint16_t xasp = 10000, yasp = 10000;
  ArcCoordsInfo arc;

  // Text.
  TextStyleInfo text;
  uint16_t user_mult_x = 1, user_div_x = 1, user_mult_y = 1, user_div_y = 1;

  const ModeInfo* Mode() const {
    return (mode >= 0 && static_cast<size_t>(mode) < modes.size()) ? &modes[mode] : nullptr;
  }
};

}  // namespace qdv
