// The program-wide variables. Start-up writes them; the frame and the screens read them.
// They live in one record so that a new run resets them all in one statement; each name
// is a reference to its field.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace qdv {

struct ProgramVariables {
  int16_t SelectedMode = 0;  // the mode key minus 48: 0 or 1 while graphics runs
  int16_t DriverNumber = 0;  // the user driver's number, then the detection request
  int16_t ModeNumber = 0;    // the mode InitGraph chose
  int16_t InitError = 0;     // GraphResult after InitGraph
  ExitProc PreviousExitHandler = nullptr;
  DetectProc DetectHandler = nullptr;
  uint16_t ScreenMaxX = 0;  // GetMaxX after start-up
  uint16_t ScreenMaxY = 0;  // GetMaxY after start-up
  int16_t TopColor = 0;     // GetMaxColor after start-up
};

extern ProgramVariables Variables;

inline int16_t& SelectedMode = Variables.SelectedMode;
inline int16_t& DriverNumber = Variables.DriverNumber;
inline int16_t& ModeNumber = Variables.ModeNumber;
inline int16_t& InitError = Variables.InitError;
inline ExitProc& PreviousExitHandler = Variables.PreviousExitHandler;
inline DetectProc& DetectHandler = Variables.DetectHandler;
inline uint16_t& ScreenMaxX = Variables.ScreenMaxX;
inline uint16_t& ScreenMaxY = Variables.ScreenMaxY;
inline int16_t& TopColor = Variables.TopColor;

}  // namespace qdv
